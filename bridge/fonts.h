#pragma once
// Fonts of the C interface: the font description as a toolkit font, the
// default font and the screen's DPI factor, both taken once at start-up.

#include <QFont>
#include <QString>

#include "bridge/varnel.h"

namespace varnel {

// Family at the clamped point size, with the mapped style and weight.
QFont toolkitFont(const QString& family, int pointSize, int style, int weight);

// Writes a toolkit font as a font description; null outputs are skipped,
// the family is a new string handle.
void describeFont(const QFont& font, _QtString** family, int* pointSize, int* style, int* weight);

// Start-up: keeps a copy of the application font and measures the DPI
// factor of the screen.
void takeFontSettings();

}  // namespace varnel
