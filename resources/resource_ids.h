#pragma once
// Resource identifiers shared by the resource script and the code.

#define VL_IDI_APP 100
// Windows shows string 1 of a screensaver as its name.
#define VL_IDS_SAVER_NAME 1

// The sky catalogues (RCDATA), read by sky/data_blob.cpp.
#define VL_IDR_STARS 110
#define VL_IDR_CONSTELLATIONS 111
#define VL_IDR_MESSIER 112

// ---- Settings dialog (ids 200-699 and the dialog's control ids) ----------
#define VL_IDD_SETTINGS 200

// Controls of the main settings dialog.
#define VL_IDC_SETTINGS_TABS 1001
#define VL_IDC_SETTINGS_APPLY 1002
#define VL_IDC_SETTINGS_WATCH 1003
#define VL_IDC_SETTINGS_START_SAVER 1004
#define VL_IDC_SETTINGS_BENCHMARKS 1005
#define VL_IDC_SETTINGS_DIAGNOSTICS 1006
#define VL_IDC_SETTINGS_RESTORE 1007
#define VL_IDC_SETTINGS_EXPORT 1008
#define VL_IDC_SETTINGS_IMPORT 1009
#define VL_IDC_SETTINGS_VERSION 1010

// Controls of the generated pages. A setting row uses the four ids from
// VL_IDC_SETTING_ROW_BASE + 4 x its schema index; texts without behaviour
// use VL_IDC_STATIC_TEXT.
#define VL_IDC_TYPE_LIST 2001
#define VL_IDC_TYPES_ALL_ON 2002
#define VL_IDC_TYPES_ALL_OFF 2003
#define VL_IDC_SELECTED_TYPE_GROUP 2004
#define VL_IDC_SELECTED_TYPE_NAME 2005
#define VL_IDC_SELECTED_TYPE_DESCRIPTION 2006
#define VL_IDC_RESET_TYPE 2007
#define VL_IDC_PAGE_DESCRIPTION 2020
#define VL_IDC_SCREEN_SAVER_SETTINGS 2021
#define VL_IDC_USE_LOCATION 2022
#define VL_IDC_SETTING_ROW_BASE 3000
#define VL_IDC_STATIC_TEXT (-1)
// ---- end of the settings dialog's block ----------------------------------
