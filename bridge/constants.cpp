// The exported integer constants, each defined from its toolkit enumerator.

#include <QEvent>
#include <QFileDialog>
#include <QFont>
#include <QInputDialog>
#include <QMessageBox>
#include <Qt>

#include "bridge/varnel.h"

// A namespace-scope const has internal linkage in C++ unless an earlier declaration makes it
// extern, so exporting these depends on the declarations in bridge/varnel.h.
const int QtEvent_MouseButtonPress = QEvent::MouseButtonPress;
const int QtEvent_MouseButtonRelease = QEvent::MouseButtonRelease;
// Takes the place of the second press: a double click arrives as press, release, double click,
// release.
const int QtEvent_MouseButtonDblClick = QEvent::MouseButtonDblClick;
// Sent to a widget only while a button is down, unless the widget has mouse tracking on.
const int QtEvent_MouseMove = QEvent::MouseMove;
const int QtEvent_KeyPress = QEvent::KeyPress;
const int QtEvent_KeyRelease = QEvent::KeyRelease;
const int QtEvent_FocusIn = QEvent::FocusIn;
const int QtEvent_FocusOut = QEvent::FocusOut;
const int QtEvent_Enter = QEvent::Enter;
const int QtEvent_Leave = QEvent::Leave;
const int QtEvent_Paint = QEvent::Paint;
const int QtEvent_Move = QEvent::Move;
const int QtEvent_Resize = QEvent::Resize;
const int QtEvent_Show = QEvent::Show;
const int QtEvent_Hide = QEvent::Hide;
// A consuming listener refuses the close, since EventListener::deliver ignores this event instead
// of accepting it.
const int QtEvent_Close = QEvent::Close;
const int QtEvent_WindowActivate = QEvent::WindowActivate;
const int QtEvent_WindowDeactivate = QEvent::WindowDeactivate;
const int QtEvent_Wheel = QEvent::Wheel;
// Also how an anchor click shows up, when QtTextBrowserOnAnchorClick sets varnel_href to a new
// value.
const int QtEvent_DynamicPropertyChange = QEvent::DynamicPropertyChange;
const int QtKey_Escape = Qt::Key_Escape;
const int QtKey_Tab = Qt::Key_Tab;
// Shift+Tab normally arrives as this key, not as Tab with Shift.
const int QtKey_Backtab = Qt::Key_Backtab;
const int QtKey_Backspace = Qt::Key_Backspace;
// Return on the main keyboard and Enter on the keypad are separate keys, so a handler for both
// must test both constants.
const int QtKey_Enter1 = Qt::Key_Return;
const int QtKey_Enter2 = Qt::Key_Enter;
const int QtKey_Delete = Qt::Key_Delete;
const int QtKey_Home = Qt::Key_Home;
const int QtKey_End = Qt::Key_End;
const int QtKey_Left = Qt::Key_Left;
const int QtKey_Up = Qt::Key_Up;
const int QtKey_Right = Qt::Key_Right;
const int QtKey_Down = Qt::Key_Down;
const int QtKey_PageUp = Qt::Key_PageUp;
const int QtKey_PageDown = Qt::Key_PageDown;
const int QtKey_Shift = Qt::Key_Shift;
const int QtKey_Ctrl = Qt::Key_Control;
const int QtKey_Alt = Qt::Key_Alt;
const int QtKey_F1 = Qt::Key_F1;
const int QtKey_Menu = Qt::Key_Menu;
const int QtMouseButton_Left = Qt::LeftButton;
const int QtMouseButton_Right = Qt::RightButton;
// Modifiers are bits that arrive combined: Shift (0x02000000) with Ctrl (0x04000000) reads
// 0x06000000. Test one with a bitwise and, since equality fails when another is held.
const int QtModifier_Shift = Qt::ShiftModifier;
const int QtModifier_Ctrl = Qt::ControlModifier;
const int QtModifier_Alt = Qt::AltModifier;
const int QtModifier_Meta = Qt::MetaModifier;
const int QtShortcutContext_Widget = Qt::WidgetShortcut;
const int QtShortcutContext_Window = Qt::WindowShortcut;
// Reaches across the windows of this application, not the whole desktop.
const int QtShortcutContext_Global = Qt::ApplicationShortcut;
const int QtCursor_Default = Qt::ArrowCursor;
const int QtCursor_Text = Qt::IBeamCursor;
const int QtCursor_VerticalResize = Qt::SizeVerCursor;
const int QtCursor_HorizontalResize = Qt::SizeHorCursor;
// The diagonal from top left to bottom right, as for a bottom right corner.
const int QtCursor_BothResize = Qt::SizeFDiagCursor;
const int QtCursor_Link = Qt::PointingHandCursor;
const int QtCursor_OpenHand = Qt::OpenHandCursor;
const int QtCursor_ClosedHand = Qt::ClosedHandCursor;
// Also accepts a name that does not exist yet, as saving needs.
const int QtFileDialog_AnyFile = QFileDialog::AnyFile;
const int QtFileDialog_ExistingFile = QFileDialog::ExistingFile;
const int QtFileDialog_MultipleExistingFile = QFileDialog::ExistingFiles;
const int QtFileDialog_AcceptOpen = QFileDialog::AcceptOpen;
const int QtFileDialog_AcceptSave = QFileDialog::AcceptSave;
const int QtInputDialog_TextInput = QInputDialog::TextInput;
const int QtInputDialog_IntInput = QInputDialog::IntInput;
const int QtInputDialog_DoubleInput = QInputDialog::DoubleInput;
const int QtMsgBox_Information = QMessageBox::Information;
const int QtMsgBox_Warning = QMessageBox::Warning;
const int QtMsgBox_Critical = QMessageBox::Critical;
const int QtMsgBox_Question = QMessageBox::Question;
// Button values are bits, combined for QtCreateMsgBox: OK (0x400) with Cancel (0x400000) is
// 0x400400. The result is a single one of them.
const int QtMsgBox_OK = QMessageBox::Ok;
const int QtMsgBox_Save = QMessageBox::Save;
const int QtMsgBox_Yes = QMessageBox::Yes;
const int QtMsgBox_No = QMessageBox::No;
const int QtMsgBox_Abort = QMessageBox::Abort;
const int QtMsgBox_Retry = QMessageBox::Retry;
const int QtMsgBox_Ignore = QMessageBox::Ignore;
// Can be the result of a box created without it, because prepare() adds a hidden Cancel when no
// button has the reject role.
const int QtMsgBox_Cancel = QMessageBox::Cancel;
const int QtMsgBox_Discard = QMessageBox::Discard;
// On the toolkit's weight scale, not the 100..1000 scale of font descriptions, where toolkitWeight
// maps 400 and 700 to the toolkit's normal and bold.
const int QtFontWeight_Normal = QFont::Normal;
const int QtFontWeight_Bold = QFont::Bold;
const int QtFontStyle_Normal = QFont::StyleNormal;
const int QtFontStyle_Italic = QFont::StyleItalic;
const int QtStrokeStyle_None = Qt::NoPen;
const int QtStrokeStyle_Solid = Qt::SolidLine;
// Dash and dot lengths are measured in pen widths, so a wider pen stretches the pattern.
const int QtStrokeStyle_Dash = Qt::DashLine;
const int QtStrokeStyle_Dot = Qt::DotLine;
const int QtFillStyle_None = Qt::NoBrush;
const int QtFillStyle_Solid = Qt::SolidPattern;
