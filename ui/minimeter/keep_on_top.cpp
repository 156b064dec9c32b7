#include "minimeter/keep_on_top.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tally::ui {

void KeepOnTop([[maybe_unused]] QWidget& window) {
#ifdef Q_OS_WIN
    if (!window.isVisible() || !window.windowHandle())
        return;
    // Neither moved, sized nor activated: only its place among the topmost windows changes.
    SetWindowPos(reinterpret_cast<HWND>(window.winId()), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
#endif
}

}  // namespace tally::ui
