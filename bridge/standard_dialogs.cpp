// The file, font and input dialogs and their results.

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QVariant>
#include <limits>

#include "bridge/fonts.h"
#include "bridge/objects.h"
#include "bridge/strings.h"
#include "bridge/varnel.h"

using namespace varnel;

namespace {

QVariant variantOf(QtVariant* v) {
  return v ? *reinterpret_cast<QVariant*>(v) : QVariant();
}

// The largest integer a double holds exactly, 2^53 - 1.
constexpr double kWholeDoubles = 9007199254740991.0;

}  // namespace

// Native dialogs are neither forced nor refused: the desktop's own is used
// where the platform offers one.
void* QtCreateFileDialog(int fileMode, int acceptMode, _QtString** filters, int count,
                         _QtString* defaultSuffix) noexcept {
  auto* dialog = new QFileDialog(nullptr);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setFileMode(static_cast<QFileDialog::FileMode>(fileMode));
  dialog->setAcceptMode(static_cast<QFileDialog::AcceptMode>(acceptMode));
  QStringList names;
  for (int i = 0; filters && i < count; ++i) names.append(textOf(filters[i]));
  dialog->setNameFilters(names);
  dialog->setDefaultSuffix(textOf(defaultSuffix));
  dialog->setDirectory(QDir::homePath());
  return handleOf(dialog);
}

int QtFileDialogGetResultFileCount(void* dialog) noexcept {
  auto* d = objectAs<QFileDialog>(dialog, "QtFileDialogGetResultFileCount");
  return d ? d->selectedFiles().size() : 0;
}

_QtString* QtFileDialogGetResultFileItem(void* dialog, int index) noexcept {
  auto* d = objectAs<QFileDialog>(dialog, "QtFileDialogGetResultFileItem");
  const QStringList files = d ? d->selectedFiles() : QStringList();
  return newString(index >= 0 && index < files.size() ? files.at(index) : QString());
}

void* QtCreateFontDialog(_QtString* family, int pointSize, int style, int weight) noexcept {
  QFont font = toolkitFont(textOf(family), pointSize, style, weight);
  // The dialog finds its preset face by the style's name, which it makes
  // from weight and style in the toolkit's translated words ("太字"), never
  // among the family's own names ("Bold"): name the face the font matches.
  font.setStyleName(QFontInfo(font).styleName());
  auto* dialog = new QFontDialog(font, nullptr);
  dialog->setWindowModality(Qt::ApplicationModal);
  // Strike-out and underline are not the program's to choose.
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) box->setEnabled(false);
  return handleOf(dialog);
}

// The dialog's present font: the preset one until the user accepts another.
void QtFontDialogGetResultFont(void* dialog, _QtString** family, int* pointSize, int* style,
                               int* weight) noexcept {
  if (auto* d = objectAs<QFontDialog>(dialog, "QtFontDialogGetResultFont")) {
    describeFont(d->currentFont(), family, pointSize, style, weight);
  }
}

void* QtCreateInputDialog(int mode, QtVariant* value, _QtString* title, _QtString* label) noexcept {
  auto* dialog = new QInputDialog(nullptr, Qt::WindowFlags());
  dialog->setWindowModality(Qt::ApplicationModal);
  const auto inputMode = mode == QInputDialog::IntInput || mode == QInputDialog::DoubleInput
                             ? static_cast<QInputDialog::InputMode>(mode)
                             : QInputDialog::TextInput;
  dialog->setInputMode(inputMode);
  // Ranges and decimals before the value, which the default ranges would
  // clamp.
  dialog->setIntRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  dialog->setDoubleRange(-kWholeDoubles, kWholeDoubles);
  dialog->setDoubleDecimals(3);
  const QVariant initial = variantOf(value);
  bool ok = false;
  switch (inputMode) {
    case QInputDialog::IntInput: {
      const int i = initial.toInt(&ok);
      dialog->setIntValue(ok ? i : 0);
      break;
    }
    case QInputDialog::DoubleInput: {
      const double d = initial.toDouble(&ok);
      dialog->setDoubleValue(ok ? d : 0.0);
      break;
    }
    case QInputDialog::TextInput:
      dialog->setTextValue(initial.toString());
      break;
  }
  dialog->setWindowTitle(textOf(title));
  dialog->setLabelText(textOf(label));
  return handleOf(dialog);
}

void QtInputDialogUseMultilineText(void* dialog) noexcept {
  if (auto* d = objectAs<QInputDialog>(dialog, "QtInputDialogUseMultilineText")) {
    d->setOption(QInputDialog::UsePlainTextEditForTextInput);
  }
}

int QtInputDialogGetIntValue(void* dialog) noexcept {
  auto* d = objectAs<QInputDialog>(dialog, "QtInputDialogGetIntValue");
  return d ? d->intValue() : 0;
}

double QtInputDialogGetDoubleValue(void* dialog) noexcept {
  auto* d = objectAs<QInputDialog>(dialog, "QtInputDialogGetDoubleValue");
  return d ? d->doubleValue() : 0.0;
}

_QtString* QtInputDialogGetTextValue(void* dialog) noexcept {
  auto* d = objectAs<QInputDialog>(dialog, "QtInputDialogGetTextValue");
  return newString(d ? d->textValue() : QString());
}
