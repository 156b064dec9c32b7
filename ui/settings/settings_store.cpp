/*
 * Reads and writes the settings file through ProfileFile, one integer or string per section and
 * key. Each load passes the current window value, a struct default or 0 as the fallback, so what a
 * missing key yields depends on the field. Loaded sizes are raised to the minimums, and the fight
 * values are range-checked. Saves write keys in the same order as loads, and SaveFightSettings
 * writes Follow only under a condition.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <algorithm>

#include "settings/profile_file.h"

namespace tally::ui {

namespace {

std::int32_t Read(const ProfileFile& file, SettingsKey key, std::int32_t defaultValue) {
    return file.ReadInteger(key.section, key.key, defaultValue);
}

void Write(ProfileFile& file, SettingsKey key, std::int32_t value) {
    file.WriteInteger(key.section, key.key, value);
}

bool HasKey(const ProfileFile& file, SettingsKey key) {
    // No text is its own default twice over: a key that is there reads as what it holds.
    return file.ReadString(key.section, key.key, QStringLiteral("\x01")) != QStringLiteral("\x01") ||
           file.ReadString(key.section, key.key, QStringLiteral("\x02")) != QStringLiteral("\x02");
}

}  // namespace

// Taken from the current directory at the moment of the call, with the platform's separators.
QString TakeAppDir() {
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString SettingsFilePath(const QString& appDir) {
#ifdef Q_OS_WIN
    return appDir + QStringLiteral("\\options.ini");
#else
    return appDir + QStringLiteral("/options.ini");
#endif
}

void LoadSettings(const QString& settingsPath, MainWindowSide& window, AppSettings& settings) {
    const ProfileFile file(settingsPath);
    window.SetTop(Read(file, kTopKey, window.Top()));
    window.SetLeft(Read(file, kLeftKey, window.Left()));
    // A stored width of 300 becomes 450; a larger one is kept.
    window.SetWidth(std::max(kMainWindowMinWidth, Read(file, kWidthKey, window.Width())));
    window.SetHeight(std::max(kMainWindowMinHeight, Read(file, kHeightKey, window.Height())));
    window.SetPathText(file.ReadString(kPathKey.section, kPathKey.key, window.PathText()));
    settings.calcType = Read(file, kCalcTypeKey, settings.calcType);
    // Falls back to 0, not to the switch's current value, so a missing key turns the switch off.
    settings.showDots = Read(file, kShowDotsKey, 0);
    settings.hideMobs = Read(file, kHideMobsKey, 0);
    settings.showAdvanced = Read(file, kShowAdvancedKey, 0);
}

void SaveSettings(const QString& settingsPath, const MainWindowSide& window, const AppSettings& settings) {
    ProfileFile file(settingsPath);
    Write(file, kTopKey, window.Top());
    Write(file, kLeftKey, window.Left());
    Write(file, kWidthKey, window.Width());
    Write(file, kHeightKey, window.Height());
    file.WriteString(kPathKey.section, kPathKey.key, window.PathText());
    Write(file, kCalcTypeKey, settings.calcType);
    Write(file, kShowDotsKey, settings.showDots);
    Write(file, kHideMobsKey, settings.hideMobs);
    Write(file, kShowAdvancedKey, settings.showAdvanced);
}

void LoadFightSettings(const QString& settingsPath, FightSettings& fights) {
    const ProfileFile file(settingsPath);
    const FightSettings defaults;
    // A gap outside the range falls back to the default rather than to the nearer bound, unlike
    // the interval below.
    const std::int32_t gap = Read(file, kFightGapKey, defaults.fightGap);
    // A gap under a second would split every timed damage line off into a fight of its own.
    fights.fightGap = gap >= kMinFightGap && gap <= kMaxFightGap ? gap : defaults.fightGap;
    // Only exactly 1 turns following on; 2 or -1 read as off.
    fights.follow = Read(file, kFollowKey, 0) == 1;
    // The interval is clamped: 50 becomes 100, and 90000 becomes 60000.
    fights.followInterval = std::clamp(Read(file, kFollowIntervalKey, defaults.followInterval),
                                       kMinFollowInterval, kMaxFollowInterval);
}

void SaveFightSettings(const QString& settingsPath, const FightSettings& fights) {
    ProfileFile file(settingsPath);
    Write(file, kFightGapKey, fights.fightGap);
    // HasKey is checked before writing, so the check sees the file as it was before this save.
    if (fights.follow || HasKey(file, kFollowKey))
        Write(file, kFollowKey, fights.follow ? 1 : 0);
}

}  // namespace tally::ui
