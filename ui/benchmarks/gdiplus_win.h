#pragma once
// GDI+ for a lean windows.h: its headers need the COM property types first.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
