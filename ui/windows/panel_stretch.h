#pragma once
// A panel of controls placed by the layout that grows with its window: the controls made to stretch
// widen by what the panel gained over its layout width, and the controls kept at the right edge move
// right by as much. At the layout width, or narrower, every control stands where the layout puts it.

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

namespace tally::ui {

class PanelStretch : public QObject {
  public:
    // layoutWidth: the panel's width in the layout, in screen pixels.
    PanelStretch(QWidget* panel, int layoutWidth);

    // Widens the control with the panel; its left edge stays.
    void Stretch(QWidget* control);
    // Moves the control with the panel's right edge; its size stays.
    void KeepAtRightEdge(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Placed {
        QWidget* control;
        QRect layoutRect;
        bool stretches;
    };
    void Add(QWidget* control, bool stretches);
    void Follow();

    QWidget* panel_;
    int layoutWidth_;
    std::vector<Placed> controls_;
};

}  // namespace tally::ui
