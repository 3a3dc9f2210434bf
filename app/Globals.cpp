// The tool's two global objects, in this order: the parameter record first,
// then the application object, so that they are destroyed the other way round
// at exit.
#include "app/UnitToolApp.h"
#include "params/UnitParamsDialog.h"

CUnitParamsDialog theParamsDialog;
CUnitToolApp theApp;
