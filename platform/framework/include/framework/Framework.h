// The framework in one include: what the tool's code builds on.
#pragma once

#include <framework/CDialog.h>
#include <framework/CFont.h>
#include <framework/CFrameWnd.h>
#include <framework/CPaintDC.h>
#include <framework/CString.h>
#include <framework/CWinApp.h>
#include <framework/CWnd.h>
#include <framework/Functions.h>
#include <framework/MessageMap.h>
#include <framework/Resources.h>
#include <framework/Types.h>
