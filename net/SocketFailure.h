// How a failed socket step reaches the user: a box naming the step (default
// caption), then the box naming the last socket error.
#pragma once

class CUnitParamsDialog;

namespace net {

void ReportFailedStep(CUnitParamsDialog& dialog, const char* stepText);

}  // namespace net
