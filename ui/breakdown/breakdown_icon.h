#pragma once
// The icon of the button that opens «Разбор боя»: a small line chart over bars, drawn at the size of
// the icon strip's pictures.

#include <QIcon>

namespace tally::ui {

QIcon BreakdownIcon();

}  // namespace tally::ui
