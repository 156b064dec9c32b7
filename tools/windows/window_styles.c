/* window-styles.exe TITLE: prints the extended styles of the top-level window with that title, as
 * Windows sees them, one name a line (TOPMOST, TOOLWINDOW, LAYERED, TRANSPARENT, NOACTIVATE, APPWINDOW),
 * then "visible" or "hidden". Exits with 1 when no such window exists. The checks of the desktop program
 * under Wine ask it what the program asked Windows for; where clicks go and which windows get a taskbar
 * button then follow from these styles on Windows. */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: window-styles.exe TITLE\n");
        return 2;
    }
    HWND window = FindWindowW(NULL, argv[1]);
    if (!window) {
        fprintf(stderr, "no window with that title\n");
        return 1;
    }
    const LONG_PTR styles = GetWindowLongPtrW(window, GWL_EXSTYLE);
    static const struct {
        LONG_PTR bit;
        const char* name;
    } kStyles[] = {{WS_EX_TOPMOST, "TOPMOST"},       {WS_EX_TOOLWINDOW, "TOOLWINDOW"},
                   {WS_EX_LAYERED, "LAYERED"},       {WS_EX_TRANSPARENT, "TRANSPARENT"},
                   {WS_EX_NOACTIVATE, "NOACTIVATE"}, {WS_EX_APPWINDOW, "APPWINDOW"}};
    for (size_t i = 0; i < sizeof kStyles / sizeof kStyles[0]; ++i)
        if (styles & kStyles[i].bit)
            printf("%s\n", kStyles[i].name);
    printf("%s\n", IsWindowVisible(window) ? "visible" : "hidden");
    return 0;
}
