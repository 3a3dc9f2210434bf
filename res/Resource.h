// Resource and command ids, shared by the tool's code and its resources.
#pragma once

// Frame resources: title string, menu, accelerator table and icon.
#define IDR_MAINFRAME 128

// Dialog templates.
#define IDD_UNIT_PARAMS 102
#define IDD_ABOUTBOX 130

// Controls of the parameters dialog (1002 is not used).
#define IDC_IP_ADDRESS 1000
#define IDC_SUBNET_MASK 1001
#define IDC_DEFAULT_GATEWAY 1003
#define IDC_HARDWARE_ADDRESS 1004

// Commands.
#define ID_ADMIN_CONFIGURE 32769
#define ID_ADMIN_VERIFY 32770
#define ID_ADMIN_EXIT 32771
#define ID_APP_ABOUT 0xE140
