// The settings window: its layout, how the stored switches reach its controls, its click handlers, its
// placement, and the switches' way from the settings file through the window and back.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/layout_scale.h"
#include "find_control.h"
#include "settings/profile_file.h"
#include "settings/settings_store.h"
#include "settings_test_support.h"
#include "windows/uSettings.h"

using tally::AppSettings;
using tally::ui::Scaled;
using tally::ui::TfSettings;

namespace {

// Stands in for the main window: a plain top-level widget with a path box, placed by its outer frame.
class TestHost final : public QWidget, public tally::ui::MainWindowSide {
  public:
    TestHost() : pathBox(new QLineEdit(this)) {
        pathBox->setObjectName(QStringLiteral("eFN"));
        setGeometry(960, 228, 450, 629);
    }

    // Each getter reports the outer frame, so decorations added around the client area count
    // towards Top, Left, Width and Height.
    int Top() const override { return frameGeometry().top(); }
    int Left() const override { return frameGeometry().left(); }
    int Width() const override { return frameGeometry().width(); }
    int Height() const override { return frameGeometry().height(); }
    // move() places a top-level window by its frame; resize() sets the client area.
    void SetTop(int value) override { move(frameGeometry().left(), value); }
    // Keeps the frame's current top, so SetTop and SetLeft can be called in either order.
    void SetLeft(int value) override { move(value, frameGeometry().top()); }
    // Subtracts the frame's extra width from the requested value so that the frame, not the client
    // area, ends up that wide; for example, with a frame 452 wide around a client area 450 wide,
    // SetWidth(100) resizes the client area to 98.
    void SetWidth(int value) override { resize(value - (frameGeometry().width() - width()), height()); }
    // Same rule as SetWidth for height; placementThroughHost relies on it when Height=900 in the
    // file yields a frame exactly 900 high.
    void SetHeight(int value) override { resize(width(), value - (frameGeometry().height() - height())); }
    // The path box's text is what SaveSettings writes under OPTIONS/Path and what LoadSettings
    // fills in, as placementThroughHost checks in both directions.
    QString PathText() const override { return pathBox->text(); }
    void SetPathText(const QString& text) override { pathBox->setText(text); }

    // Created with the host as parent, so it lives and dies with the host; tests reach it directly
    // to set and read the path.
    QLineEdit* pathBox;
};

using tally::ui::test::Find;

// Clicks a check box or radio button on its indicator, where a user aims.
void ClickIndicator(QAbstractButton* button) {
    // Four pixels in from the left edge at half the height; the empty braces mean no keyboard
    // modifier.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Fields follow the order that braces AppSettings in storedSwitchesReachControls, so a row such as
// {3, 0, 0, 0} sets CalcType to 3.
struct Switches {
    int calcType, showDots, hideMobs, showAdvanced;
};

}  // namespace

using SwitchField = std::int32_t AppSettings::*;

// Registering both types lets them travel through QVariant as QtTest data columns.
Q_DECLARE_METATYPE(Switches)
Q_DECLARE_METATYPE(SwitchField)

class SettingsWindowTest : public QObject {
    Q_OBJECT

  private:
    // Reset in init and filled before CreateWindow; the window's handlers write back into it,
    // which is what the tests read after each click.
    AppSettings settings_;
    // Holds fightGap, which the spin box reads when the window is built and updates on every
    // change.
    tally::ui::FightSettings fights_;
    // Hook calls in the order they happened, compared whole against each test's expected list.
    QStringList events_;
    // Made fresh in init for every test and data row; cleanup releases it after window_.
    std::unique_ptr<TestHost> host_;
    // Not created in init, because each test first sets the stored values that the window reads
    // when it is built.
    std::unique_ptr<TfSettings> window_;
    // One directory shared by every test of this object, so a settings file written by one row may
    // still be there for the next.
    QTemporaryDir dir_;

    // Creates the window over the switches as they stand, recording what its handlers ask of the rest of
    // the program.
    void CreateWindow() {
        // Each hook only appends a fixed phrase, turning the window's requests into a list that
        // can be compared.
        tally::ui::SettingsWindowHooks hooks;
        hooks.setDotColumnsVisible = [this](bool on) {
            events_ << (on ? "columns shown" : "columns hidden");
        };
        hooks.setMobsHidden = [this](bool on) { events_ << (on ? "mobs hidden" : "mobs shown"); };
        hooks.showSkillList = [this] { events_ << "skill list"; };
        hooks.showDotList = [this] { events_ << "dot list"; };
        // Must run after init has made host_ and after the test has set settings_ and fights_; the
        // hooks are moved in, so each window gets its own set.
        window_ = std::make_unique<TfSettings>(settings_, fights_, std::move(hooks), host_.get());
    }

    // Mouse clicks are sent only after the window is exposed, so they reach a mapped window.
    void ShowWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    QCheckBox* Box(const char* name) { return Find<QCheckBox>(window_.get(), name); }
    QRadioButton* Radio(const char* name) { return Find<QRadioButton>(window_.get(), name); }

  private slots:
    // Runs before every test function and every data row, so no row sees switches, gaps, events or
    // a host left by another.
    void init() {
        settings_ = AppSettings{};
        fights_ = tally::ui::FightSettings{};
        events_.clear();
        host_ = std::make_unique<TestHost>();
    }

    // The window goes first, before the host it was built over.
    void cleanup() {
        window_.reset();
        host_.reset();
    }

    // Places are given in unscaled units and scaled in layout; an empty hint means the control
    // must have no tooltip.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QRect>("place");
        QTest::newRow("cbShowDots") << "cbShowDots"
                                    << "Показывать урон от дотов в таблице"
                                    << "" << QRect(8, 8, 287, 17);
        QTest::newRow("cbHideMobs") << "cbHideMobs"
                                    << "Скрыть мобов в таблице"
                                    << "" << QRect(8, 32, 287, 17);
        QTest::newRow("cbAdvanced") << "cbAdvanced"
                                    << "Показывать статистику (только Метод 1)"
                                    << "" << QRect(8, 56, 287, 17);
        QTest::newRow("RadioGroup1") << "RadioGroup1"
                                     << "Выбор метода рассчёта ДПС-а"
                                     << "" << QRect(8, 88, 287, 105);
        QTest::newRow("rbDotsToLast")
            << "rbDotsToLast"
            << "Метод 1 (доты начислять последнему кто юзнул скилл)"
            << "Более правильный метод если вы играете за класс что не имеет дотов, больше подходит для "
               "Гладиатора,Танка, Пилота, Чародея, Лука, Сина"
            << QRect(24, 113, 257, 32);
        QTest::newRow("rbDotsDividing")
            << "rbDotsDividing"
            << "Метод 2 (доты делить между одинаковыми классами)"
            << "Все доты будут разделены между одинаковыми классами" << QRect(24, 151, 257, 33);
        QTest::newRow("bSkillList") << "bSkillList"
                                    << "База скилов"
                                    << "" << QRect(8, 199, 129, 25);
        QTest::newRow("bSkillDotList") << "bSkillDotList"
                                       << "База дотов"
                                       << "" << QRect(166, 199, 129, 25);
        QTest::newRow("lFightGap") << "lFightGap"
                                   << "Пауза между боями, с"
                                   << "" << QRect(8, 234, 200, 17);
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QRect, place);
        CreateWindow();
        QCOMPARE(window_->windowTitle(), QStringLiteral("Настройки"));
        // The window's size is checked after scaling, and it must not be visible until something
        // shows it.
        QCOMPARE(window_->size(), QSize(Scaled(303), Scaled(259)));
        QVERIFY(!window_->isVisible());

        auto* control = Find(window_.get(), qPrintable(name));
        QVERIFY(control);
        // Every listed control, the radio buttons included, must be a direct child of the window,
        // not of the group box.
        QCOMPARE(control->parentWidget(), window_.get());
        // A group box shows its caption through the "title" property; every other control listed
        // uses "text".
        const QString text = name == "RadioGroup1" ? control->property("title").toString()
                                                   : control->property("text").toString();
        QCOMPARE(text, caption);
        QCOMPARE(control->toolTip(), hint);
        // Each side is scaled on its own, so a row such as (8, 88, 287, 105) expects Scaled(8),
        // Scaled(88), Scaled(287) and Scaled(105).
        QCOMPARE(control->geometry(), QRect(Scaled(place.left()), Scaled(place.top()), Scaled(place.width()),
                                            Scaled(place.height())));
    }

    // The method buttons lie over the frame but belong to the window, and selecting one deselects the
    // other.
    void methodButtonsExcludeEachOther() {
        CreateWindow();
        ShowWindow();
        // As siblings under one parent, the two auto-exclusive radio buttons form one exclusive
        // set even though the frame drawn around them does not own them.
        QCOMPARE(window_->findChildren<QRadioButton*>().size(), 2);
        QVERIFY(Find<QGroupBox>(window_.get(), "RadioGroup1")->findChildren<QRadioButton*>().isEmpty());
        ClickIndicator(Radio("rbDotsDividing"));
        QVERIFY(Radio("rbDotsDividing")->isChecked());
        QVERIFY(!Radio("rbDotsToLast")->isChecked());
        ClickIndicator(Radio("rbDotsToLast"));
        QVERIFY(Radio("rbDotsToLast")->isChecked());
        QVERIFY(!Radio("rbDotsDividing")->isChecked());
    }

    void tabOrder() {
        CreateWindow();
        QStringList order;
        // Walks the focus chain from cbShowDots until it comes round to it again, keeping only
        // direct children of the window that take Tab focus.
        QWidget* widget = Find(window_.get(), "cbShowDots");
        do {
            // The spin box's own text box takes the focus for it.
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->parentWidget() == window_.get())
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget->objectName() != QStringLiteral("cbShowDots"));
        // The reference-list buttons come before the method buttons, and the statistics box comes
        // after them, so Tab order differs from top-to-bottom placement.
        QCOMPARE(order, QStringList({"cbShowDots", "cbHideMobs", "bSkillList", "bSkillDotList",
                                     "rbDotsToLast", "rbDotsDividing", "cbAdvanced", "seFightGap"}));
    }

    // The stored switches reach the controls; only a control whose state changes runs its handler.
    void storedSwitchesReachControls_data() {
        QTest::addColumn<Switches>("stored");
        QTest::addColumn<bool>("dotsChecked");
        QTest::addColumn<bool>("mobsChecked");
        QTest::addColumn<bool>("method2");
        QTest::addColumn<bool>("advancedChecked");
        QTest::addColumn<bool>("advancedEnabled");
        QTest::addColumn<Switches>("after");
        QTest::addColumn<QStringList>("events");
        // All zeros matches the controls as laid out, so nothing is changed and no hook runs.
        QTest::newRow("layout state") << Switches{0, 0, 0, 0} << false << false << false << false << true
                                      << Switches{0, 0, 0, 0} << QStringList();
        // A stored value of 5 checks the box, is written back as 1, and, since the box changes
        // from its unchecked layout state, fires "columns shown" once.
        QTest::newRow("ShowDots 5") << Switches{0, 5, 0, 0} << true << false << false << false << true
                                    << Switches{0, 1, 0, 0} << QStringList{"columns shown"};
        QTest::newRow("HideMobs -1") << Switches{0, 0, -1, 0} << false << true << false << false << true
                                     << Switches{0, 0, 1, 0} << QStringList{"mobs hidden"};
        // Any non-zero CalcType selects Method 2 and is stored back as 1; with Method 2 the
        // statistics box is disabled, and no hook runs for the method.
        QTest::newRow("CalcType 3") << Switches{3, 0, 0, 0} << false << false << true << false << false
                                    << Switches{1, 0, 0, 0} << QStringList();
        QTest::newRow("ShowAdvanced 1") << Switches{0, 0, 0, 1} << false << false << false << true << true
                                        << Switches{0, 0, 0, 1} << QStringList();
        // Only 1 checks the statistics box; 2 leaves it unchecked, and the stored 2 is not
        // rewritten.
        QTest::newRow("ShowAdvanced 2 is off") << Switches{0, 0, 0, 2} << false << false << false << false
                                               << true << Switches{0, 0, 0, 2} << QStringList();
        // This stored state, Method 2 with statistics on, keeps the box checked but disabled, a
        // state the click handlers never produce.
        QTest::newRow("CalcType 1 with ShowAdvanced 1")
            << Switches{1, 0, 0, 1} << false << false << true << true << false << Switches{1, 0, 0, 1}
            << QStringList();
        QTest::newRow("CalcType 1 with ShowAdvanced 2")
            << Switches{1, 0, 0, 2} << false << false << true << false << false << Switches{1, 0, 0, 2}
            << QStringList();
        QTest::newRow("everything on") << Switches{1, 1, 1, 1} << true << true << true << true << false
                                       << Switches{1, 1, 1, 1} << QStringList{"columns shown", "mobs hidden"};
    }

    void storedSwitchesReachControls() {
        QFETCH(Switches, stored);
        QFETCH(bool, dotsChecked);
        QFETCH(bool, mobsChecked);
        QFETCH(bool, method2);
        QFETCH(bool, advancedChecked);
        QFETCH(bool, advancedEnabled);
        QFETCH(Switches, after);
        QFETCH(QStringList, events);
        // Braced in the order calcType, showDots, hideMobs, showAdvanced.
        settings_ = AppSettings{stored.calcType, stored.showDots, stored.hideMobs, stored.showAdvanced};
        CreateWindow();
        // Checked right after construction, without showing, so the stored values must already
        // have reached the controls.
        QCOMPARE(Box("cbShowDots")->isChecked(), dotsChecked);
        QCOMPARE(Box("cbHideMobs")->isChecked(), mobsChecked);
        QCOMPARE(Radio("rbDotsDividing")->isChecked(), method2);
        QCOMPARE(Radio("rbDotsToLast")->isChecked(), !method2);
        QCOMPARE(Box("cbAdvanced")->isChecked(), advancedChecked);
        QCOMPARE(Box("cbAdvanced")->isEnabled(), advancedEnabled);
        // Any value the window normalised while building is already written back into settings_.
        QCOMPARE(settings_.calcType, after.calcType);
        QCOMPARE(settings_.showDots, after.showDots);
        QCOMPARE(settings_.hideMobs, after.hideMobs);
        QCOMPARE(settings_.showAdvanced, after.showAdvanced);
        QCOMPARE(events_, events);
    }

    void checkBoxesSwitch_data() {
        QTest::addColumn<QString>("box");
        // A pointer to the AppSettings member each box drives, so one test body can check the
        // right switch for every box.
        QTest::addColumn<SwitchField>("field");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("cbShowDots") << "cbShowDots" << &AppSettings::showDots
                                    << QStringList{"columns shown", "columns hidden"};
        QTest::newRow("cbHideMobs") << "cbHideMobs" << &AppSettings::hideMobs
                                    << QStringList{"mobs hidden", "mobs shown"};
        // The statistics box has no hook, so clicking it leaves the event list empty.
        QTest::newRow("cbAdvanced") << "cbAdvanced" << &AppSettings::showAdvanced << QStringList();
    }

    void checkBoxesSwitch() {
        QFETCH(QString, box);
        QFETCH(SwitchField, field);
        QFETCH(QStringList, events);
        CreateWindow();
        ShowWindow();
        ClickIndicator(Box(qPrintable(box)));
        QVERIFY(Box(qPrintable(box))->isChecked());
        // The first click stores 1 and the second stores 0, read through the member pointer.
        QCOMPARE(settings_.*field, 1);
        ClickIndicator(Box(qPrintable(box)));
        QVERIFY(!Box(qPrintable(box))->isChecked());
        QCOMPARE(settings_.*field, 0);
        QCOMPARE(events_, events);
    }

    void method2SwitchesStatisticsOff() {
        CreateWindow();
        ShowWindow();
        ClickIndicator(Box("cbAdvanced"));
        QCOMPARE(settings_.showAdvanced, 1);

        // Choosing Method 2 stores calcType 1, unchecks and disables the statistics box, and
        // clears its switch to 0.
        ClickIndicator(Radio("rbDotsDividing"));
        QCOMPARE(settings_.calcType, 1);
        QVERIFY(!Box("cbAdvanced")->isChecked());
        QVERIFY(!Box("cbAdvanced")->isEnabled());
        QCOMPARE(settings_.showAdvanced, 0);

        ClickIndicator(Box("cbAdvanced"));  // locked: nothing happens
        QVERIFY(!Box("cbAdvanced")->isChecked());
        QCOMPARE(settings_.showAdvanced, 0);

        // Returning to Method 1 re-enables the box but does not restore the tick removed by Method
        // 2, so showAdvanced stays 0.
        ClickIndicator(Radio("rbDotsToLast"));
        QCOMPARE(settings_.calcType, 0);
        QVERIFY(Box("cbAdvanced")->isEnabled());
        QVERIFY(!Box("cbAdvanced")->isChecked());
        QCOMPARE(settings_.showAdvanced, 0);
    }

    // Method 1 leaves the box as it finds it: a box checked under Method 2 (a stored state the window
    // never makes) stays checked.
    void method1KeepsStatisticsBox() {
        // Method 2 with statistics on, loaded as stored.
        settings_ = AppSettings{1, 0, 0, 1};
        CreateWindow();
        ShowWindow();
        ClickIndicator(Radio("rbDotsToLast"));
        QCOMPARE(settings_.calcType, 0);
        QVERIFY(Box("cbAdvanced")->isEnabled());
        QVERIFY(Box("cbAdvanced")->isChecked());
        QCOMPARE(settings_.showAdvanced, 1);
    }

    // Clicking the selected method runs nothing, so the checked statistics box of that stored state
    // survives a click on Method 2.
    void clickingSelectedMethodRunsNothing() {
        settings_ = AppSettings{1, 0, 0, 1};
        CreateWindow();
        ShowWindow();
        // The button is already selected, so the click changes no state and no handler clears the
        // statistics switch.
        ClickIndicator(Radio("rbDotsDividing"));
        QVERIFY(Radio("rbDotsDividing")->isChecked());
        QVERIFY(Box("cbAdvanced")->isChecked());
        QCOMPARE(settings_.showAdvanced, 1);
        QCOMPARE(settings_.calcType, 1);
    }

    // The idle gap: the stored value in the box, and every change of the box in the setting at once.
    void fightGapBox_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // Stored 0 is shown as 30 and written back, while 1 and kMaxFightGap pass unchanged.
        QTest::newRow("default") << 30 << 30;
        QTest::newRow("no gap reads as the default") << 0 << 30;
        QTest::newRow("a second") << 1 << 1;
        QTest::newRow("a day") << tally::ui::kMaxFightGap << tally::ui::kMaxFightGap;
    }

    void fightGapBox() {
        QFETCH(int, stored);
        QFETCH(int, shown);
        // Set before the window is built, since the box takes its value at construction and writes
        // the substitution back.
        fights_.fightGap = stored;
        CreateWindow();
        auto* box = Find<QSpinBox>(window_.get(), "seFightGap");
        QCOMPARE(box->geometry(), QRect(Scaled(215), Scaled(231), Scaled(80), Scaled(22)));
        QCOMPARE(box->value(), shown);
        QCOMPARE(fights_.fightGap, shown);
        // The label is tied to the spin box as its buddy.
        QCOMPARE(Find<QLabel>(window_.get(), "lFightGap")->buddy(), box);

        ShowWindow();
        box->setFocus();
        // Selecting all first makes the typed digits replace the old value instead of adding to
        // it.
        box->selectAll();
        QTest::keyClicks(box, "45");
        // The setting follows the box while typing, without waiting for focus to leave.
        QCOMPARE(fights_.fightGap, 45);
        // One step up moves 45 to 46.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(fights_.fightGap, 46);
        // Nothing beyond a day, and no gap under a second, can be typed.
        box->selectAll();
        // Only the lower bound is checked here, not which value the box settles on.
        QTest::keyClicks(box, "-5");
        QVERIFY(fights_.fightGap >= 1);
        box->selectAll();
        QTest::keyClicks(box, "0");
        QVERIFY(fights_.fightGap >= 1);
        // The box clamps a value past its maximum, and the setting receives the clamped
        // kMaxFightGap.
        box->setValue(tally::ui::kMaxFightGap + 1);
        QCOMPARE(fights_.fightGap, tally::ui::kMaxFightGap);
        // Changing the gap runs none of the hooks.
        QCOMPARE(events_, QStringList());
    }

    void referenceListButtons() {
        CreateWindow();
        ShowWindow();
        QTest::mouseClick(Find(window_.get(), "bSkillDotList"), Qt::LeftButton);
        QTest::mouseClick(Find(window_.get(), "bSkillList"), Qt::LeftButton);
        // Each button runs only its own hook, once, in click order.
        QCOMPARE(events_, QStringList({"dot list", "skill list"}));
    }

    void centredOver_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QPoint>("desktop");
        QTest::addColumn<QPoint>("expected");
        // (450 - 303) / 2 = 73 and (629 - 229) / 2 = 200 give the offsets over the main window's
        // top-left corner.
        QTest::newRow("centred") << QRect(960, 228, 450, 629) << QSize(303, 229) << QPoint(0, 0)
                                 << QPoint(960 + 73, 228 + 200);
        QTest::newRow("wider than the main window")
            << QRect(100, 100, 300, 200) << QSize(401, 301) << QPoint(0, 0) << QPoint(100 - 50, 100 - 50);
        QTest::newRow("raised to the left edge")
            << QRect(-400, 50, 450, 629) << QSize(303, 229) << QPoint(0, 0) << QPoint(0, 250);
        QTest::newRow("raised to the top edge")
            << QRect(50, -500, 450, 629) << QSize(303, 229) << QPoint(0, 0) << QPoint(123, 0);
        QTest::newRow("desktop left of the origin")
            << QRect(-1900, 100, 450, 629) << QSize(303, 229) << QPoint(-1920, 0) << QPoint(-1827, 300);
        QTest::newRow("right and bottom edges not checked")
            << QRect(5000, 5000, 450, 629) << QSize(303, 229) << QPoint(0, 0) << QPoint(5073, 5200);
    }

    void centredOver() {
        QFETCH(QRect, main);
        QFETCH(QSize, own);
        QFETCH(QPoint, desktop);
        QFETCH(QPoint, expected);
        // The placement rule is a plain function of the main frame, the window size and the
        // desktop origin, so it is checked here without any window.
        QCOMPARE(tally::ui::CentredOver(main, own, desktop), expected);
    }

    void settingsButtonTogglesWindow() {
        CreateWindow();
        host_->setGeometry(100, 50, 600, 500);
        // The first showing centres the window's own frame over the host's frame: 100 + (600 -
        // width) / 2 across and 50 + (500 - height) / 2 down.
        window_->ToggleShown(host_->frameGeometry());
        QVERIFY(window_->isVisible());
        const QSize own = window_->frameGeometry().size();
        QCOMPARE(window_->frameGeometry().topLeft(),
                 QPoint(100 + (600 - own.width()) / 2, 50 + (500 - own.height()) / 2));

        window_->move(20, 40);  // the user drags it away
        window_->ToggleShown(host_->frameGeometry());
        QVERIFY(!window_->isVisible());
        host_->move(800, 600);
        // A later showing keeps the place the user left it instead of centring again over the
        // moved host.
        window_->ToggleShown(host_->frameGeometry());
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->frameGeometry().topLeft(), QPoint(20, 40));

        // The window accepts being closed, and the next toggle shows it again.
        QVERIFY(window_->close());
        QVERIFY(!window_->isVisible());
        window_->ToggleShown(host_->frameGeometry());
        QVERIFY(window_->isVisible());
    }

    // The switches go from the file through the window and back into the file.
    void switchesThroughWindow_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<Switches>("written");
        // An empty byte array means no file at all, and the window's layout state of all zeros is
        // written.
        QTest::newRow("no file") << QByteArray() << Switches{0, 0, 0, 0};
        QTest::newRow("ShowDots 5 comes back as 1")
            << QByteArray("[VIEW]\nShowDots=5\n") << Switches{0, 1, 0, 0};
        QTest::newRow("HideMobs 2 comes back as 1")
            << QByteArray("[VIEW]\nHideMobs=2\n") << Switches{0, 0, 1, 0};
        // CalcType 9 reads as Method 2 and is written back as 1.
        QTest::newRow("CalcType 9 comes back as 1")
            << QByteArray("[OPTIONS]\nCalcType=9\n") << Switches{1, 0, 0, 0};
        // ShowAdvanced passes through unchanged, unlike the other switches.
        QTest::newRow("ShowAdvanced 2 stays 2")
            << QByteArray("[VIEW]\nShowAdvanced=2\n") << Switches{0, 0, 0, 2};
        QTest::newRow("CalcType 1 keeps ShowAdvanced 1")
            << QByteArray("[OPTIONS]\nCalcType=1\n[VIEW]\nShowAdvanced=1\n") << Switches{1, 0, 0, 1};
    }

    void switchesThroughWindow() {
        QFETCH(QByteArray, stored);
        QFETCH(Switches, written);
        const QString path = tally::ui::SettingsFilePath(dir_.path());
        // Removed first because dir_ is shared, so a file from an earlier row or test could
        // otherwise be loaded.
        QFile::remove(path);
        if (!stored.isEmpty())
            tally::ui::test::WriteBytes(path, stored);

        tally::ui::LoadSettings(path, *host_, settings_);
        // The window is built between load and save, so its normalisation of the loaded switches
        // reaches the file.
        CreateWindow();
        tally::ui::SaveSettings(path, *host_, settings_);

        const tally::ui::ProfileFile file(path);
        // A default of -1 tells a missing key from a stored 0; every row expects all four keys, so
        // saving writes each of them.
        QCOMPARE(file.ReadInteger(u"OPTIONS", u"CalcType", -1), written.calcType);
        QCOMPARE(file.ReadInteger(u"VIEW", u"ShowDots", -1), written.showDots);
        QCOMPARE(file.ReadInteger(u"VIEW", u"HideMobs", -1), written.hideMobs);
        QCOMPARE(file.ReadInteger(u"VIEW", u"ShowAdvanced", -1), written.showAdvanced);
        // A hook fires exactly when normalisation turns the switch on, matching the event rows of
        // storedSwitchesReachControls.
        QCOMPARE(events_.contains("columns shown"), written.showDots == 1);
        QCOMPARE(events_.contains("mobs hidden"), written.hideMobs == 1);
    }

    void placementThroughHost() {
        const QString path = tally::ui::SettingsFilePath(dir_.path());
        // Top is written in hex and must read as 32; the Width line holds 100 while the host's
        // width is expected to stay 450.
        tally::ui::test::WriteBytes(path,
                                    "[DESKTOP]\nTop=0x20\nLeft=40\nWidth=100\nHeight=900\n"
                                    "[OPTIONS]\nPath=/home/me/Chat.log\n");
        tally::ui::LoadSettings(path, *host_, settings_);
        // Left and Top place the frame, and Height sets the frame height through SetHeight, but
        // the frame width remains 450.
        QCOMPARE(host_->frameGeometry(), QRect(40, 32, 450, 900));
        QCOMPARE(host_->pathBox->text(), QStringLiteral("/home/me/Chat.log"));

        // Save takes the host's current frame position and path text, not the values that were
        // loaded.
        host_->move(70, 80);
        host_->pathBox->setText(QStringLiteral("/home/me/Other.log"));
        tally::ui::SaveSettings(path, *host_, settings_);
        const tally::ui::ProfileFile file(path);
        QCOMPARE(file.ReadInteger(u"DESKTOP", u"Top", -1), 80);
        QCOMPARE(file.ReadInteger(u"DESKTOP", u"Left", -1), 70);
        QCOMPARE(file.ReadInteger(u"DESKTOP", u"Width", -1), 450);
        QCOMPARE(file.ReadString(u"OPTIONS", u"Path", QString()), QStringLiteral("/home/me/Other.log"));
    }
};

int main(int argc, char** argv) {
    // Hands the test class and the command line to the shared runner from the test support header.
    return tally::ui::test::RunOffscreen<SettingsWindowTest>(argc, argv);
}

#include "settings_window_test.moc"
