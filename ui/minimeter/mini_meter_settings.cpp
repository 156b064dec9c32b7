/*
 * Stores the mini-meter's switches as integers in the OVERLAY section through ProfileFile and
 * places its window on the screens. Loading checks each key on its own: a missing key or an
 * out-of-range value takes the default member of MiniMeterSettings. The geometry is restored only
 * when all four of its keys read. The placing functions move a window that lies on no screen to a
 * default place near the primary area's top right corner, and otherwise fit it onto the screens.
 */
#include "minimeter/mini_meter_settings.h"

#include <algorithm>
#include <array>
#include <limits>

#include "app/screen_fit.h"
#include "settings/profile_file.h"

namespace tally::ui {
namespace {

constexpr char16_t kSection[] = u"OVERLAY";
// Read when a key is missing or unreadable: no stored number is this.
constexpr std::int32_t kUnread = std::numeric_limits<std::int32_t>::min();
// How far in from the primary area's edges the default place is.
constexpr int kDefaultInset = 24;
// Every key Load and Save use. HasMiniMeterSettings finds the section when any one of them is
// present.
constexpr std::array<const char16_t*, 10> kKeys{u"Visible", u"Left", u"Top",          u"Width",  u"Height",
                                                u"Opacity", u"Rows", u"ClickThrough", u"Locked", u"ShowMobs"};

std::int32_t Read(const ProfileFile& file, const char16_t* key) {
    // A missing or unreadable key reads as kUnread, which no range check or switch test accepts.
    return file.ReadInteger(kSection, key, kUnread);
}

bool ReadSwitch(const ProfileFile& file, const char16_t* key, bool defaultValue) {
    const std::int32_t value = Read(file, key);
    // Only 0 and 1 are switch values. For example, 2, -1 or a missing key give the default.
    return value == 0 || value == 1 ? value == 1 : defaultValue;
}

int ReadInRange(const ProfileFile& file, const char16_t* key, int low, int high, int defaultValue) {
    const std::int32_t value = Read(file, key);
    // The bounds are inclusive: a value equal to low or high is kept.
    return value >= low && value <= high ? value : defaultValue;
}

}  // namespace

MiniMeterSettings LoadMiniMeterSettings(const QString& settingsPath, const QSize& minimumSize) {
    const ProfileFile file(settingsPath);
    MiniMeterSettings settings;
    const MiniMeterSettings defaults;
    settings.visible = ReadSwitch(file, u"Visible", defaults.visible);
    const std::array<std::int32_t, 4> place{Read(file, u"Left"), Read(file, u"Top"), Read(file, u"Width"),
                                            Read(file, u"Height")};
    // Any missing coordinate leaves the geometry empty, so Place uses the default place. A stored
    // left and top are kept even off-screen, because PlaceMiniMeter moves the window when it is
    // shown.
    if (std::none_of(place.begin(), place.end(), [](std::int32_t value) { return value == kUnread; }))
        settings.geometry = QRect(place[0], place[1], std::max(place[2], minimumSize.width()),
                                  std::max(place[3], minimumSize.height()));
    settings.opacity = ReadInRange(file, u"Opacity", MiniMeterSettings::kMinOpacity,
                                   MiniMeterSettings::kMaxOpacity, defaults.opacity);
    settings.rows =
        ReadInRange(file, u"Rows", MiniMeterSettings::kMinRows, MiniMeterSettings::kMaxRows, defaults.rows);
    settings.clickThrough = ReadSwitch(file, u"ClickThrough", defaults.clickThrough);
    settings.locked = ReadSwitch(file, u"Locked", defaults.locked);
    settings.showMobs = ReadSwitch(file, u"ShowMobs", defaults.showMobs);
    return settings;
}

void SaveMiniMeterSettings(const QString& settingsPath, const MiniMeterSettings& settings) {
    ProfileFile file(settingsPath);
    file.WriteInteger(kSection, u"Visible", settings.visible ? 1 : 0);
    // Without a geometry the four place keys are not written, so values already in the file stay
    // as they were.
    if (settings.geometry) {
        file.WriteInteger(kSection, u"Left", settings.geometry->left());
        file.WriteInteger(kSection, u"Top", settings.geometry->top());
        file.WriteInteger(kSection, u"Width", settings.geometry->width());
        file.WriteInteger(kSection, u"Height", settings.geometry->height());
    }
    file.WriteInteger(kSection, u"Opacity", settings.opacity);
    file.WriteInteger(kSection, u"Rows", settings.rows);
    // Switches are written as 1 and 0, the only values ReadSwitch reads back.
    file.WriteInteger(kSection, u"ClickThrough", settings.clickThrough ? 1 : 0);
    file.WriteInteger(kSection, u"Locked", settings.locked ? 1 : 0);
    file.WriteInteger(kSection, u"ShowMobs", settings.showMobs ? 1 : 0);
}

bool HasMiniMeterSettings(const QString& settingsPath) {
    const ProfileFile file(settingsPath);
    // No text is its own default twice over: a key that is there reads as what it holds, even when that
    // is not a number.
    const auto present = [&file](const char16_t* key) {
        return file.ReadString(kSection, key, QStringLiteral("\x01")) != QStringLiteral("\x01") ||
               file.ReadString(kSection, key, QStringLiteral("\x02")) != QStringLiteral("\x02");
    };
    // One key of the ten is enough, even with a value Load rejects.
    return std::any_of(kKeys.begin(), kKeys.end(), present);
}

QRect DefaultMiniMeterPlace(const QSize& size, const QRect& primaryArea) {
    // right() is the last pixel inside, so right() + 1 is the edge. Example: an area from x 0 to
    // 1919 and a width of 300 give a left of 1920 - 24 - 300 = 1596, and a top 24 below the
    // area's.
    const QRect placed(primaryArea.right() + 1 - kDefaultInset - size.width(),
                       primaryArea.top() + kDefaultInset, size.width(), size.height());
    // Fitted onto the primary area alone, for a window too large to sit at the inset.
    return FitOntoScreens(placed, {primaryArea});
}

QRect PlaceMiniMeter(const QRect& wanted, const QList<QRect>& availableAreas) {
    // With no screens known, the wanted rectangle is returned unchanged.
    if (availableAreas.isEmpty())
        return wanted;
    const bool onAScreen = std::any_of(availableAreas.begin(), availableAreas.end(),
                                       [&wanted](const QRect& area) { return area.intersects(wanted); });
    // A window that meets no area keeps its size and goes to the default place on the first area,
    // which AvailableAreas makes the primary one.
    if (!onAScreen)
        return DefaultMiniMeterPlace(wanted.size(), availableAreas.front());
    return FitOntoScreens(wanted, availableAreas);
}

}  // namespace tally::ui
