#pragma once
// The mini-meter's switches and placement as the section [OVERLAY] of options.ini keeps them, after the
// main window's sections. A value that cannot be read, or lies outside what the window offers, reads as
// its default, as the other sections' values do.

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace tally::ui {

struct MiniMeterSettings {
    static constexpr int kMinOpacity = 30;
    static constexpr int kMaxOpacity = 100;
    static constexpr int kMinRows = 3;
    static constexpr int kMaxRows = 25;

    bool visible = false;
    // The window's rectangle in screen pixels; none until it was placed or read from the file.
    std::optional<QRect> geometry;
    int opacity = 85;  // per cent
    int rows = 8;
    bool clickThrough = false;
    bool locked = false;
    bool showMobs = false;

    bool operator==(const MiniMeterSettings&) const = default;
};

// Reads [OVERLAY]. Left, Top, Width and Height count only when all four are whole numbers; a size below
// minimumSize is raised to it.
MiniMeterSettings LoadMiniMeterSettings(const QString& settingsPath, const QSize& minimumSize);

// Writes the ten keys of [OVERLAY] in their order. Throws ProfileWriteError as the other sections' writes
// do. A position is written only once there is one.
void SaveMiniMeterSettings(const QString& settingsPath, const MiniMeterSettings& settings);

// Whether the file has the section already: a user who never showed the mini-meter keeps a settings file
// without it.
bool HasMiniMeterSettings(const QString& settingsPath);

// The window's rectangle on the screens whose available areas are given: a rectangle that lies on
// none of them (a monitor was removed) goes to the default place on the primary area, the first one;
// one that lies partly off them is fitted onto them; one on them is kept exactly.
QRect PlaceMiniMeter(const QRect& wanted, const QList<QRect>& availableAreas);

// The default place: the top right corner of the primary area, a little in from its edges.
QRect DefaultMiniMeterPlace(const QSize& size, const QRect& primaryArea);

}  // namespace tally::ui
