#pragma once

#include <QFont>
#include <QString>

// How a grid cell's text is fitted into its room: a number is never shown in part (a count
// of 1234.5 cut on the left would read as 234.5), while other texts keep the cut of their
// column and show whole in a tool tip.
namespace GridText {

// The room left and right of a text that is fitted (instead of GridHeader::textMargin()).
constexpr int FittedMargin = 1;
// The smallest size a fitted text is drawn in.
constexpr double MinFitPoints = 5;

// Whether the text is a number or numbers as the grids write them ("20", "1.5", "-3",
// "30 (3)", "32766"): digits with signs, points, blanks and parentheses, at least one digit.
bool isNumber(const QString& text);
// The font, font itself or a smaller size of it, in which text takes at most width pixels
// (down to MinFitPoints).
QFont fitting(const QFont& font, const QString& text, int width);

} // namespace GridText
