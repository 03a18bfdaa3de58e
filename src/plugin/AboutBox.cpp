#include "plugin/AboutBox.h"

#include "common/EError.h"
#include "host/Module.h"
#include "plugin/DialogPlacement.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kAboutTextLimit = 500;
}  // namespace

ResultCode ShowAboutBox(const host::AboutRecord* record) {
    Require(record != nullptr);
    if (record->platformData == nullptr) return rc::kParamErr;
    HWND owner = static_cast<HWND>(record->platformData->hwnd);
    // Whether the dialog could be shown or not, the host gets no error from us.
    DialogBoxParamA(static_cast<HINSTANCE>(ModuleInstance()), MAKEINTRESOURCEA(IDD_ABOUT), owner,
                    AboutBoxProc, 0);
    return rc::kNoErr;
}

INT_PTR CALLBACK AboutBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    if (window == nullptr) return 0;
    switch (message) {
        case WM_INITDIALOG: {
            CenterOnParent(window);
            // Zero-filled, so a missing string leaves the text empty.
            char text[kAboutTextLimit + 1] = {};
            LoadStringA(static_cast<HINSTANCE>(ModuleInstance()), IDS_ABOUT_TEXT, text, kAboutTextLimit);
            SetDlgItemTextA(window, IDC_ABOUT_TEXT, text);
            return 1;  // the system focuses the first tab stop, the OK button
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            if (id != IDC_ABOUT_OK && id != IDC_ABOUT_CANCEL) return 0;
            EndDialog(window, 0);
            return 1;
        }
        default:
            return 0;
    }
}

void CenterOnParent(HWND window) {
    HWND reference = GetParent(window);
    if (reference == nullptr) reference = GetDesktopWindow();

    RECT client{};
    GetClientRect(reference, &client);
    POINT topLeft{client.left, client.top};
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(reference, &topLeft);
    ClientToScreen(reference, &bottomRight);

    // A caption button's width; less a third without a system menu, as for the About box.
    int32_t shift = GetSystemMetrics(SM_CXSIZE);
    if ((GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) == 0) shift -= shift / 3;

    RECT own{};
    GetWindowRect(window, &own);
    const int32_t width = own.right - own.left;
    const int32_t height = own.bottom - own.top;

    const ScreenPoint corner =
        PlaceDialog(ScreenRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, width, height, shift,
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(window, nullptr, corner.x, corner.y, width, height, SWP_NOZORDER);
}
