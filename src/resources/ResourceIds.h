// Resource ids, shared by the resource script and the code.
#pragma once

#define IDD_ABOUT 16000
#define IDS_ABOUT_TEXT 16000
#define IDS_VERSION_ALERT 16992
#define IDR_PIPL 16000

#define IDC_ABOUT_OK 1
#define IDC_ABOUT_CANCEL 2
#define IDC_ABOUT_TEXT 3
