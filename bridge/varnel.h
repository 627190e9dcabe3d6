/* The varnel library: a flat C interface over the widget toolkit.
 *
 * Conventions that hold for every function below:
 * - Everything runs on the GUI thread (the thread that called QtInit), except
 *   QtSchedule, which any thread may call.
 * - Truth values and flags are int: 0 is false, anything else true; results
 *   are 0 or 1.
 * - A handle returned by a QtCreate / QtNew function, a returned string or
 *   byte array, belongs to the caller and is freed with the matching QtDelete
 *   function, which accepts null. Handles passed in are only read, except by
 *   QtPainterConsumeFont.
 * - Widgets, windows, menus, actions and the library's small objects cross as
 *   void *; they belong to their toolkit parent, or, without one, are freed
 *   with QtDeleteObjectLater.
 * - Plain C strings (names, signatures, XML) are zero-terminated UTF-8.
 * - Bad input does nothing: a null handle or object is ignored, getters then
 *   write nothing and return 0, 0.0, null or a new empty string, null output
 *   pointers are skipped, null callbacks are never called. An object of the
 *   wrong class is refused with a warning on standard error. Freed handles
 *   are not detected.
 * - The integer constants at the end are known only once the library is
 *   loaded: read them, never use them as case labels.
 *
 * Sections follow the areas of the library; add new declarations to the end
 * of their own section. */
#ifndef VARNEL_H
#define VARNEL_H

#include <stdint.h>

#ifdef VARNEL_BUILDING
#define VARNEL_API __attribute__((visibility("default")))
#else
#define VARNEL_API
#endif

#ifdef __cplusplus
#define VARNEL_NOEXCEPT noexcept
extern "C" {
#else
#define VARNEL_NOEXCEPT
#endif

/* Value handles: opaque, one toolkit value behind each. */
typedef struct _QtString _QtString;
typedef struct _QtByteArray _QtByteArray;
typedef struct _QtBuffer _QtBuffer;
typedef struct _QtEvent _QtEvent;
typedef struct _QtEventListener _QtEventListener;
typedef struct _QtFont _QtFont;
typedef struct _QtGlyphRun _QtGlyphRun;
typedef struct _QtIcon _QtIcon;
typedef struct _QtImage _QtImage;
typedef struct _QtPaintDevice _QtPaintDevice;
typedef struct _QtPainter _QtPainter;
typedef struct _QtRawFont _QtRawFont;
typedef struct _QtSvgGenerator _QtSvgGenerator;
typedef struct _QtSvgRenderer _QtSvgRenderer;
typedef struct QtVariant QtVariant;

/* The one way the library calls the program: with the payload given
 * together with the function. */
typedef void (*callback_t)(uint64_t payload);

/* ---- start-up: toolkit life, application, fonts, application services ---- */

/* Starts the toolkit once per process with the program's own path (a null
 * path counts as empty); a later call does nothing. */
VARNEL_API void QtInit(_QtString* programPath) VARNEL_NOEXCEPT;
/* Runs the event loop until QtExit; returns the code given to QtExit. */
VARNEL_API int QtMain(void) VARNEL_NOEXCEPT;
VARNEL_API void QtExit(int code) VARNEL_NOEXCEPT;
/* Deletes the application object; nothing before QtInit. */
VARNEL_API void QtDispose(void) VARNEL_NOEXCEPT;
/* The application object, whose signal quitRequested() reports quit
 * requests of the desktop; only QtExit ends the loop. */
VARNEL_API void* QtApplication(void) VARNEL_NOEXCEPT;
VARNEL_API int QtApplicationActive(void) VARNEL_NOEXCEPT;
VARNEL_API int QtAccessibilityIsActive(void) VARNEL_NOEXCEPT;
/* The toolkit version the library runs on; a missing part reads 0. */
VARNEL_API void QtGetVersion(int* major, int* minor, int* patch) VARNEL_NOEXCEPT;
VARNEL_API void QtSetGlobalStyleSheet(_QtString* styleSheet) VARNEL_NOEXCEPT;
/* A font description: family, point size (clamped to 5..150), style (0
 * normal, 1 italic, anything else oblique), weight on the 100..1000 scale. */
VARNEL_API void QtSetGlobalFont(_QtString* family, int pointSize, int style,
                                int weight) VARNEL_NOEXCEPT;
/* The application font as it was at start-up; the family is new. */
VARNEL_API void QtGetDefaultFont(_QtString** family, int* pointSize, int* style,
                                 int* weight) VARNEL_NOEXCEPT;
/* The point size that renders the given number of pixels on the screen. */
VARNEL_API double QtAdjustFontSize(double pixels) VARNEL_NOEXCEPT;
VARNEL_API void QtGetScreenSize(int* width, int* height) VARNEL_NOEXCEPT;
/* The part of the screen holding the point (x, y) that windows may cover
 * (without the desktop's panels); the primary screen's for a point on no
 * screen. */
VARNEL_API void QtGetScreenAvailableGeometry(int x, int y, int* left, int* top, int* width,
                                             int* height) VARNEL_NOEXCEPT;
/* Or-ed QtModifier_ values, as of the last input event. */
VARNEL_API void QtGetCurrentKeyboardModifiers(int* modifiers) VARNEL_NOEXCEPT;
VARNEL_API _QtString* QtClipboardReadText(void) VARNEL_NOEXCEPT;
VARNEL_API void QtClipboardWriteText(_QtString* text) VARNEL_NOEXCEPT;
/* Opens an address, read leniently, with the desktop's handler: 1 when a
 * handler took it, 0 when there is none or it could not be started. */
VARNEL_API int QtOpenUrl(_QtString* url) VARNEL_NOEXCEPT;
/* The key sequence read from and written back in the native text form. */
VARNEL_API _QtString* QtDescribeKeySequence(_QtString* keys) VARNEL_NOEXCEPT;
VARNEL_API int QtNativeTextLayoutWorkaroundType(void) VARNEL_NOEXCEPT;
/* Screen-reader announcement; has no effect here. */
VARNEL_API void QtAnnounce(void* object, _QtString* text, int flag) VARNEL_NOEXCEPT;
/* The user's configuration and cache folders (new strings, empty when the
 * platform has none); works before QtInit. */
VARNEL_API void QtGetUserFolders(_QtString** config, _QtString** cache) VARNEL_NOEXCEPT;

/* ---- strings and byte arrays ---- */

/* A negative length reads up to the zero byte; bytes that are not UTF-8
 * become U+FFFD; a null address gives an empty string. */
VARNEL_API _QtString* QtNewStringUTF8(const char* bytes, int length) VARNEL_NOEXCEPT;
VARNEL_API _QtByteArray* QtStringToUTF8(_QtString* string) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteString(_QtString* string) VARNEL_NOEXCEPT;
/* Valid until the array is freed, and followed by a zero byte. */
VARNEL_API const char* QtByteArrayGetData(_QtByteArray* array) VARNEL_NOEXCEPT;
VARNEL_API int QtByteArrayGetSize(_QtByteArray* array) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteByteArray(_QtByteArray* array) VARNEL_NOEXCEPT;

/* ---- callbacks: signals, GUI-thread tasks, timers, properties, events ---- */

/* Connects a signal, by its signature ("clicked(bool)", "triggered()"), to a
 * new connection object that calls callback(payload) on every emission; the
 * signal's arguments are dropped. Null when the class has no such signal.
 * Free the object with QtDeleteObjectLater. */
VARNEL_API void* QtConnect(void* object, const char* signature, callback_t callback,
                           uint64_t payload) VARNEL_NOEXCEPT;
/* From any thread, even before QtInit: callback(payload) runs once on the
 * GUI thread in a later pass of the loop, after everything posted before. */
VARNEL_API void QtSchedule(callback_t callback, uint64_t payload) VARNEL_NOEXCEPT;
/* A repeating timer; returns its id, 0 (and no timer) for a negative
 * interval. */
VARNEL_API int QtStartTimer(int milliseconds, callback_t callback,
                            uint64_t payload) VARNEL_NOEXCEPT;
VARNEL_API void QtStopTimer(int timer) VARNEL_NOEXCEPT;

/* Properties by name; a missing one reads as 0, 0.0 or an empty string. The
 * setters return 1 when a declared property took the value; any other name
 * becomes a dynamic property (answer 0), whose change sends
 * QtEvent_DynamicPropertyChange. */
VARNEL_API int QtObjectGetPropBool(void* object, const char* name) VARNEL_NOEXCEPT;
VARNEL_API int QtObjectGetPropInt(void* object, const char* name) VARNEL_NOEXCEPT;
VARNEL_API double QtObjectGetPropDouble(void* object, const char* name) VARNEL_NOEXCEPT;
VARNEL_API _QtString* QtObjectGetPropString(void* object, const char* name) VARNEL_NOEXCEPT;
VARNEL_API int QtObjectSetPropBool(void* object, const char* name, int value) VARNEL_NOEXCEPT;
VARNEL_API int QtObjectSetPropInt(void* object, const char* name, int value) VARNEL_NOEXCEPT;
VARNEL_API int QtObjectSetPropDouble(void* object, const char* name, double value) VARNEL_NOEXCEPT;
VARNEL_API int QtObjectSetPropString(void* object, const char* name,
                                     _QtString* text) VARNEL_NOEXCEPT;

VARNEL_API QtVariant* QtCreateVariantInt(int value) VARNEL_NOEXCEPT;
VARNEL_API QtVariant* QtCreateVariantDouble(double value) VARNEL_NOEXCEPT;
VARNEL_API QtVariant* QtCreateVariantString(_QtString* text) VARNEL_NOEXCEPT;
VARNEL_API QtVariant* QtCreateVariantInvalid(void) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteVariant(QtVariant* variant) VARNEL_NOEXCEPT;

/* The first descendant with that object name, direct children first. */
VARNEL_API void* QtObjectFindChild(void* object, const char* name) VARNEL_NOEXCEPT;
VARNEL_API _QtString* QtObjectGetClassName(void* object) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteObjectLater(void* object) VARNEL_NOEXCEPT;

/* Calls callback(payload) for every event of the type (a QtEvent_ value)
 * that reaches the object, before the object sees it; a consuming listener
 * then takes the event away (a close request is refused). Listeners of one
 * object are asked last installed first. */
VARNEL_API _QtEventListener* QtListen(void* object, int eventType, int consume, callback_t callback,
                                      uint64_t payload) VARNEL_NOEXCEPT;
/* Removes the listener, even after the object is gone, and deletes it
 * later; allowed inside its own callback. */
VARNEL_API void QtUnlisten(void* object, _QtEventListener* listener) VARNEL_NOEXCEPT;
/* The event being delivered, valid inside the listener's callback only;
 * null elsewhere. */
VARNEL_API _QtEvent* QtGetCurrentEvent(_QtEventListener* listener) VARNEL_NOEXCEPT;

/* Event accessors write nothing for an event of another kind. The key
 * accessor's modifiers are the toolkit's flags (keypad bit included); its
 * letter is set for the keys A to Z only. */
VARNEL_API void QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(_QtEvent* event, int* key,
                                                           int* modifiers, int* repeat,
                                                           char* letter) VARNEL_NOEXCEPT;
VARNEL_API void QtMouseEvent_Get_Button_Position(_QtEvent* event, int* button, int* x,
                                                 int* y) VARNEL_NOEXCEPT;
VARNEL_API void QtMouseEvent_Get_Position(_QtEvent* event, int* x, int* y) VARNEL_NOEXCEPT;
/* Pixels to scroll: the angle delta × wheel scroll lines / 6; with exactly
 * Shift held the two are swapped. */
VARNEL_API void QtWheelEvent_Get_DeltaX_DeltaY(_QtEvent* event, int* dx, int* dy) VARNEL_NOEXCEPT;
/* A new string; empty for another kind of event. */
VARNEL_API _QtString* QtDynamicPropertyChangeEvent_GetPropertyName(_QtEvent* event) VARNEL_NOEXCEPT;

/* ---- painting: painters, fonts, text, glyph runs, SVG, images, icons ---- */

/* A painter begun on the device, antialiased; a widget only inside the
 * delivery of its paint event (a listener for QtEvent_Paint). */
VARNEL_API _QtPainter* QtCreatePainter(_QtPaintDevice* device) VARNEL_NOEXCEPT;
/* Ends the painting (an SVG generator's document is then complete). */
VARNEL_API void QtDeletePainter(_QtPainter* painter) VARNEL_NOEXCEPT;
VARNEL_API _QtPaintDevice* QtPaintDeviceFromWidget(void* widget) VARNEL_NOEXCEPT;
VARNEL_API _QtPaintDevice* QtPaintDeviceFromImage(_QtImage* image) VARNEL_NOEXCEPT;
VARNEL_API _QtPaintDevice* QtPaintDeviceFromSvgGenerator(_QtSvgGenerator* generator)
    VARNEL_NOEXCEPT;
VARNEL_API void QtPainterScale(_QtPainter* painter, double factor) VARNEL_NOEXCEPT;

/* Pen and brush: each setter changes one property and keeps the others.
 * Colours are red, green, blue, alpha 0..255; styles are QtStrokeStyle_ and
 * QtFillStyle_ values. */
VARNEL_API void QtPainterSetStrokeColor(_QtPainter* painter, int red, int green, int blue,
                                        int alpha) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterGetStrokeColor(_QtPainter* painter, int* red, int* green, int* blue,
                                        int* alpha) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetStrokeStyle(_QtPainter* painter, int style) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterGetStrokeStyle(_QtPainter* painter, int* style) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetLineWidth(_QtPainter* painter, double width) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterGetLineWidth(_QtPainter* painter, double* width) VARNEL_NOEXCEPT;
/* The brush keeps its style: without a fill style nothing is filled. */
VARNEL_API void QtPainterSetFillColor(_QtPainter* painter, int red, int green, int blue,
                                      int alpha) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterGetFillColor(_QtPainter* painter, int* red, int* green, int* blue,
                                      int* alpha) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetFillStyle(_QtPainter* painter, int style) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterGetFillStyle(_QtPainter* painter, int* style) VARNEL_NOEXCEPT;

/* The painter font from a font description (as QtSetGlobalFont). */
VARNEL_API void QtPainterSetFont(_QtPainter* painter, _QtString* family, int pointSize, int style,
                                 int weight) VARNEL_NOEXCEPT;
VARNEL_API _QtFont* QtPainterGetFont(_QtPainter* painter) VARNEL_NOEXCEPT;
/* Sets the font and frees its handle. */
VARNEL_API void QtPainterConsumeFont(_QtPainter* painter, _QtFont* font) VARNEL_NOEXCEPT;
/* The painter font becomes a copy of `font` with one field replaced: the
 * size unclamped, the weight on the 100..1000 scale. */
VARNEL_API void QtPainterSetFontFamily(_QtPainter* painter, _QtFont* font,
                                       _QtString* family) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetFontSize(_QtPainter* painter, _QtFont* font,
                                     int pointSize) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetFontStyle(_QtPainter* painter, _QtFont* font,
                                      int style) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterSetFontWeight(_QtPainter* painter, _QtFont* font,
                                       int weight) VARNEL_NOEXCEPT;
/* The text's baseline starts at (x, y). */
VARNEL_API void QtPainterDrawText(_QtPainter* painter, double x, double y,
                                  _QtString* text) VARNEL_NOEXCEPT;
/* Whole pixels, relative to the start of the baseline (y < 0 above it). */
VARNEL_API void QtPainterGetTextBoundingRect(_QtPainter* painter, _QtString* text, double* x,
                                             double* y, double* width,
                                             double* height) VARNEL_NOEXCEPT;
VARNEL_API void QtGetTextBoundingRect(_QtString* text, _QtString* family, int pointSize, int style,
                                      int weight, double* x, double* y, double* width,
                                      double* height) VARNEL_NOEXCEPT;

VARNEL_API void QtPainterDrawLine(_QtPainter* painter, double x1, double y1, double x2,
                                  double y2) VARNEL_NOEXCEPT;
/* `count` points as 2 × count doubles x, y. */
VARNEL_API void QtPainterDrawPolyline(_QtPainter* painter, const double* points,
                                      int count) VARNEL_NOEXCEPT;
/* One polyline of QtPainterDrawPolylines: `count` points as 2 × count
 * doubles x, y, and the pen's colour (0..255), width and QtStrokeStyle_. */
typedef struct QtStroke {
  const double* points;
  int count;
  int red, green, blue, alpha;
  double width;
  int style;
} QtStroke;
/* The strokes in order, each as QtPainterDrawPolyline with the pen's
 * colour, width and style set from it; the pen stays as it was. Polylines
 * whose x never decreases (a graph's curves) are painted by several threads
 * together, column strip by column strip. */
VARNEL_API void QtPainterDrawPolylines(_QtPainter* painter, const QtStroke* strokes,
                                       int count) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterDrawRectangle(_QtPainter* painter, double x, double y, double width,
                                       double height) VARNEL_NOEXCEPT;
VARNEL_API void QtPainterDrawCircle(_QtPainter* painter, double x, double y,
                                    double radius) VARNEL_NOEXCEPT;
/* Ignores pen and brush. */
VARNEL_API void QtPainterFill(_QtPainter* painter, double x, double y, double width, double height,
                              int red, int green, int blue, int alpha) VARNEL_NOEXCEPT;

/* A font from font-file bytes at a pixel size, unhinted. The bytes are not
 * copied: they must outlive the font and every run made from it. */
VARNEL_API _QtRawFont* QtCreateRawFont(const char* data, int length,
                                       double pixelSize) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteRawFont(_QtRawFont* font) VARNEL_NOEXCEPT;
VARNEL_API void QtRawFontSetSize(_QtRawFont* font, double pixelSize) VARNEL_NOEXCEPT;
/* The text's glyphs, each at the sum of the advances before it, without
 * shaping or kerning; a character the font lacks gives glyph 0. */
VARNEL_API _QtGlyphRun* QtCreateGlyphRun(_QtString* text, _QtRawFont* font) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteGlyphRun(_QtGlyphRun* run) VARNEL_NOEXCEPT;
/* Relative to the run's origin on the baseline. */
VARNEL_API void QtGlyphRunGetBoundingRect(_QtGlyphRun* run, double* x, double* y, double* width,
                                          double* height) VARNEL_NOEXCEPT;
VARNEL_API void QtGlyphRunSetStrikeOut(_QtGlyphRun* run, int flag) VARNEL_NOEXCEPT;
/* In the pen colour; a struck-out run gets a line of width 2 across its box
 * at 0.55 of its height. */
VARNEL_API void QtPainterDrawGlyphRun(_QtPainter* painter, double x, double y,
                                      _QtGlyphRun* run) VARNEL_NOEXCEPT;

/* A renderer of SVG bytes, parsed during the call; an invalid document
 * draws nothing and has the size 0 × 0. */
VARNEL_API _QtSvgRenderer* QtCreateSvgRenderer(const char* data, int length) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteSvgRenderer(_QtSvgRenderer* renderer) VARNEL_NOEXCEPT;
VARNEL_API void QtSvgRendererGetDefaultSize(_QtSvgRenderer* renderer, double* width,
                                            double* height) VARNEL_NOEXCEPT;
/* A black-on-transparent document drawn into the rectangle in the pen's
 * colour, opaque where it drew. */
VARNEL_API void QtPainterDrawSvg(_QtPainter* painter, double x, double y, double width,
                                 double height, _QtSvgRenderer* renderer) VARNEL_NOEXCEPT;
/* Writes a document of width × height at 144 DPI with the view box
 * (0, 0, width, height) into the buffer when its painter is deleted. */
VARNEL_API _QtSvgGenerator* QtCreateSvgGenerator(_QtBuffer* buffer, int width,
                                                 int height) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteSvgGenerator(_QtSvgGenerator* generator) VARNEL_NOEXCEPT;
/* ARGB, not premultiplied, fully transparent. */
VARNEL_API _QtImage* QtCreateImage(int width, int height) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteImage(_QtImage* image) VARNEL_NOEXCEPT;
/* The buffer then holds the whole PNG file, or, after any failure, nothing. */
VARNEL_API void QtImageWritePNG(_QtImage* image, _QtBuffer* buffer) VARNEL_NOEXCEPT;
/* The whole image scaled into (0, 0, width, height). */
VARNEL_API void QtPainterDumpImage(_QtPainter* painter, _QtImage* image, int width,
                                   int height) VARNEL_NOEXCEPT;
VARNEL_API _QtBuffer* QtCreateBuffer(void) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteBuffer(_QtBuffer* buffer) VARNEL_NOEXCEPT;
VARNEL_API _QtByteArray* QtBufferGetContent(_QtBuffer* buffer) VARNEL_NOEXCEPT;
/* A stock icon by its name ("edit-copy"); an unknown name shows nothing. */
VARNEL_API _QtIcon* QtCreateIconFromStock(_QtString* name) VARNEL_NOEXCEPT;
/* An icon drawing the SVG document of the bytes (parsed during the call),
 * centred with its aspect kept. */
VARNEL_API _QtIcon* QtCreateIconFromSvgData(const char* data, int length) VARNEL_NOEXCEPT;
VARNEL_API _QtIcon* QtCreateNullIcon(void) VARNEL_NOEXCEPT;
VARNEL_API void QtDeleteIcon(_QtIcon* icon) VARNEL_NOEXCEPT;
/* At (x, y) cut to whole pixels, the size rounded. */
VARNEL_API void QtPainterDrawIcon(_QtPainter* painter, double x, double y, double width,
                                  double height, _QtIcon* icon) VARNEL_NOEXCEPT;

/* ---- windows and forms ---- */

/* Builds the widget tree of form XML (zero-terminated) under the parent or
 * none; relative file names in the form are read from `directory` (the
 * working directory when null). The root comes back hidden; null when the
 * XML cannot be read. Only the toolkit's own widget classes are built. */
VARNEL_API void* QtLoadWidget(const char* xml, const char* directory, void* parent) VARNEL_NOEXCEPT;
/* A main window of that size, icon and title, without context menus; the
 * icon and title are copied. */
VARNEL_API void* QtCreateMainWindow(_QtIcon* icon, _QtString* title, int width, int height,
                                    void* parent) VARNEL_NOEXCEPT;
/* A plain top-level window, of the class "CanvasWindow". */
VARNEL_API void* QtCreateWindow(_QtIcon* icon, _QtString* title, int width, int height,
                                void* parent) VARNEL_NOEXCEPT;
/* A "CanvasWindow" popup: it closes when the user clicks outside it. */
VARNEL_API void* QtCreatePopupWindow(int width, int height, void* parent) VARNEL_NOEXCEPT;
/* Parts of a main window, which owns them: the central widget (named
 * "centralWidget", taking the focus by click and Tab), the menu bar, the
 * status bar and a fixed tool bar at the top. */
VARNEL_API void* QtMainWindowCreateCentralWidget(void* mainWindow) VARNEL_NOEXCEPT;
VARNEL_API void* QtMainWindowCreateMenuBar(void* mainWindow) VARNEL_NOEXCEPT;
VARNEL_API void* QtMainWindowCreateStatusBar(void* mainWindow) VARNEL_NOEXCEPT;
VARNEL_API void* QtMainWindowCreateToolBar(void* mainWindow) VARNEL_NOEXCEPT;
/* Turns the size grip off and adds an empty label at the right end. */
VARNEL_API void* QtStatusBarAddLabel(void* statusBar) VARNEL_NOEXCEPT;
/* A message that stays until the next one. */
VARNEL_API void QtStatusBarShowMessage(void* statusBar, _QtString* text) VARNEL_NOEXCEPT;
/* Window flags and modality. Changing the flags of a shown window hides
 * it: set them before showing. */
VARNEL_API void QtEnsureWindowWidget(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetSetWindowPopup(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetSetWindowApplicationModal(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetDisableWindowMinMaxButtons(void* widget) VARNEL_NOEXCEPT;
/* Border and caption colours of a window's frame, kept across recreations
 * of its native window; no effect on desktops without such colours. */
VARNEL_API void QtSetWindowDecorationColorWin32(void* window, int borderRed, int borderGreen,
                                                int borderBlue, int captionRed, int captionGreen,
                                                int captionBlue) VARNEL_NOEXCEPT;

/* ---- widgets and controls ---- */

/* A window that opens is kept inside the available geometry of its screen:
 * once placed, a frame beyond it is moved in (a larger one made smaller). */
VARNEL_API void QtWidgetShow(void* widget) VARNEL_NOEXCEPT;
/* QtWidgetShow, and a hidden window opens centred on the owner's window and
 * inside its screen, as a dialog over its parent (with a null or wrong
 * owner, where it would open anyway); a visible one stays where it is. */
VARNEL_API void QtWidgetShowOver(void* widget, void* owner) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetHide(void* widget) VARNEL_NOEXCEPT;
/* A close request; a consuming QtEvent_Close listener refuses it. */
VARNEL_API void QtWidgetClose(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetRaise(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetActivateWindow(void* widget) VARNEL_NOEXCEPT;
VARNEL_API int QtWidgetIsActiveWindow(void* widget) VARNEL_NOEXCEPT;
/* The widget's window (itself for a window). */
VARNEL_API void* QtWidgetGetWindow(void* widget) VARNEL_NOEXCEPT;
/* A repaint later (coalesced), or at once. */
VARNEL_API void QtWidgetUpdate(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetRepaint(void* widget) VARNEL_NOEXCEPT;
/* Whether the widget's paint listener covers all of it with opaque paint:
 * nothing is then painted beneath it first (non-zero: on). */
VARNEL_API void QtWidgetSetOpaquePaint(void* widget, int on) VARNEL_NOEXCEPT;
/* Pixels; a window's position is on the screen, a child's in its parent. */
VARNEL_API void QtWidgetMove(void* widget, int x, int y) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetResize(void* widget, int width, int height) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetSetMinSize(void* widget, int width, int height) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetGetPosition(void* widget, int* x, int* y) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetGetSize(void* widget, int* width, int* height) VARNEL_NOEXCEPT;
/* The preferred size; -1 for a side without preference. */
VARNEL_API void QtWidgetGetSizeHint(void* widget, int* width, int* height) VARNEL_NOEXCEPT;
VARNEL_API double QtWidgetGetDevicePixelRatio(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetMapToGlobal(void* widget, int x, int y, int* screenX,
                                    int* screenY) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetMapFromGlobal(void* widget, int screenX, int screenY, int* x,
                                      int* y) VARNEL_NOEXCEPT;
/* 1 and the pointer's position in the widget when the pointer is over it;
 * otherwise 0, and the outputs are left alone. */
VARNEL_API int QtWidgetGetCursorPosition(void* widget, int* x, int* y) VARNEL_NOEXCEPT;
/* Cursor shapes are QtCursor_ values; setting the present shape changes
 * nothing. */
VARNEL_API int QtWidgetGetCursor(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetSetCursor(void* widget, int shape) VARNEL_NOEXCEPT;
/* A font description, as QtSetGlobalFont. */
VARNEL_API void QtWidgetSetFont(void* widget, _QtString* family, int pointSize, int style,
                                int weight) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetSetFocus(void* widget) VARNEL_NOEXCEPT;
VARNEL_API void QtWidgetClearFocus(void* widget) VARNEL_NOEXCEPT;
/* 0 while a popup of another window is open, which holds the keyboard. */
VARNEL_API int QtWidgetHasFocus(void* widget) VARNEL_NOEXCEPT;
VARNEL_API int QtWidgetAcceptsFocus(void* widget) VARNEL_NOEXCEPT;
/* The first label below the widget's parent whose buddy it is, or null. */
VARNEL_API void* QtWidgetGetBuddyLabel(void* widget) VARNEL_NOEXCEPT;

/* Controls: each function takes only its own class of control. */
/* A click as the user makes it: pressed, released, clicked, toggled. */
VARNEL_API void QtButtonClick(void* button) VARNEL_NOEXCEPT;
VARNEL_API void QtButtonSetIcon(void* button, _QtIcon* icon) VARNEL_NOEXCEPT;
VARNEL_API void QtComboBoxAppendItem(void* comboBox, _QtString* text) VARNEL_NOEXCEPT;
/* Removes the first item until none is left, with the signals of each
 * removal. */
VARNEL_API void QtComboBoxClear(void* comboBox) VARNEL_NOEXCEPT;
VARNEL_API int QtComboBoxGetItemCount(void* comboBox) VARNEL_NOEXCEPT;
/* Lets only digits (and the point when `allowDot`) in by key: other
 * printable keys without Ctrl, Alt or Meta are swallowed; editing keys,
 * shortcuts and input-method text pass. Returns the filter. */
VARNEL_API void* QtLineEditAddNumKeyFilter(void* lineEdit, int allowDot) VARNEL_NOEXCEPT;
/* Removes the filter, even after the line edit is gone, and deletes it
 * later. */
VARNEL_API void QtLineEditRemoveNumKeyFilter(void* lineEdit, void* filter) VARNEL_NOEXCEPT;
/* On every link click, stores the link's address, resolved against the
 * page, in the browser's property "varnel_href", then calls
 * callback(payload). Returns the connection object (QtDeleteObjectLater
 * ends it); null for a null callback. */
VARNEL_API void* QtTextBrowserOnAnchorClick(void* textBrowser, callback_t callback,
                                            uint64_t payload) VARNEL_NOEXCEPT;
/* Shows the page at the address, read leniently ("qrc:/attr5/..."). */
VARNEL_API void QtTextBrowserSetUrl(void* textBrowser, _QtString* url) VARNEL_NOEXCEPT;

/* ---- menus, actions and shortcuts ---- */

/* A parentless action with copies of the icon and text; `shortcuts` are
 * `count` key-sequence texts in the native form ("Ctrl+S"), the first the
 * primary one; `context` is a QtShortcutContext_ value. Its tooltip is the
 * text, with the primary shortcut in small grey type beside it, and follows
 * later changes of text and shortcuts. */
VARNEL_API void* QtCreateAction(int checkable, _QtIcon* icon, _QtString* text,
                                _QtString** shortcuts, int count, int autoRepeat,
                                int context) VARNEL_NOEXCEPT;
/* As chosen by the user: a checkable action toggles; triggered() is sent. */
VARNEL_API void QtActionTrigger(void* action) VARNEL_NOEXCEPT;
/* An exclusive group: checking one action unchecks the others. */
VARNEL_API void* QtCreateActionGroup(void) VARNEL_NOEXCEPT;
/* Adds the action, marked with `index` (its property "varnelActionIndex"). */
VARNEL_API void QtActionGroupAddAction(void* group, void* action, int index) VARNEL_NOEXCEPT;
/* The index of the checked action (0 for one added otherwise); -1 when none
 * is checked. */
VARNEL_API int QtActionGroupGetCheckedActionIndex(void* group) VARNEL_NOEXCEPT;
/* A parentless menu; the title is also its window title. */
VARNEL_API void* QtCreateMenu(_QtString* title) VARNEL_NOEXCEPT;
/* Adds the action to the widget: an entry of a menu, a button of a tool
 * bar, shortcuts of any other widget. Two names, one function. */
VARNEL_API void QtMenuAddAction(void* widget, void* action) VARNEL_NOEXCEPT;
VARNEL_API void QtToolBarAddAction(void* widget, void* action) VARNEL_NOEXCEPT;
VARNEL_API void QtMenuAddMenu(void* menu, void* submenu) VARNEL_NOEXCEPT;
VARNEL_API void QtMenuAddSeparator(void* menu) VARNEL_NOEXCEPT;
VARNEL_API void QtMenuBarAddMenu(void* menuBar, void* menu) VARNEL_NOEXCEPT;
/* Opens the menu without waiting, its top-left corner at the widget's point
 * (x, y); or with `action` at that point. */
VARNEL_API void QtMenuPopup(void* menu, void* widget, int x, int y) VARNEL_NOEXCEPT;
VARNEL_API void QtMenuPopupAtAction(void* menu, void* action, void* widget, int x,
                                    int y) VARNEL_NOEXCEPT;
/* Below the tool-bar button that shows the action; nothing when no tool bar
 * shows it. */
VARNEL_API void QtMenuPopupBelowToolButton(void* menu, void* action) VARNEL_NOEXCEPT;
/* A shortcut on the widget (its child) for one key sequence in the native
 * form; its signal is activated(). A text that does not parse never fires. */
VARNEL_API void* QtCreateShortcut(_QtString* keys, int autoRepeat, int context,
                                  void* widget) VARNEL_NOEXCEPT;
VARNEL_API void* QtCreateToolBar(void* parent) VARNEL_NOEXCEPT;
/* A parentless action whose tool button opens the menu at once; without an
 * icon the button shows the menu's title with room around it. */
VARNEL_API void* QtCreateToolBarMenuAction(_QtIcon* icon, void* menu) VARNEL_NOEXCEPT;
VARNEL_API void QtToolBarAddSeparator(void* toolBar) VARNEL_NOEXCEPT;
/* Pushes what follows to the far end. */
VARNEL_API void QtToolBarAddExpandingSpacer(void* toolBar) VARNEL_NOEXCEPT;
/* Empty room: each side only when positive. */
VARNEL_API void QtToolBarAddSpacing(void* toolBar, int width, int height) VARNEL_NOEXCEPT;
/* Non-zero: text beside the icons; zero: icons only. */
VARNEL_API void QtToolBarSetTextBesideIcon(void* toolBar, int beside) VARNEL_NOEXCEPT;
/* The widget that shows the action in the tool bar, or null. */
VARNEL_API void* QtToolBarWidgetForAction(void* toolBar, void* action) VARNEL_NOEXCEPT;

/* ---- dialogs and message boxes ---- */

/* Dialogs are parentless and application-modal; QtConsumeDialog shows one
 * without blocking and deletes it after its callback. */

/* A QtMsgBox_ icon and or-ed QtMsgBox_ buttons; its texts can take the
 * focus, for screen readers. */
VARNEL_API void* QtCreateMsgBox(int icon, int buttons, _QtString* title,
                                _QtString* text) VARNEL_NOEXCEPT;
/* Enter presses it; a button the box lacks is ignored. */
VARNEL_API void QtMsgBoxSetDefaultButton(void* box, int button) VARNEL_NOEXCEPT;
/* A QtFileDialog_ file mode and accept mode, `count` name filters in order
 * ("Vexil File (*.vexil)"), the suffix added to a typed name without one;
 * it starts in the home folder. */
VARNEL_API void* QtCreateFileDialog(int fileMode, int acceptMode, _QtString** filters, int count,
                                    _QtString* defaultSuffix) VARNEL_NOEXCEPT;
/* Preset from a font description; its check boxes (strike-out, underline)
 * are disabled. */
VARNEL_API void* QtCreateFontDialog(_QtString* family, int pointSize, int style,
                                    int weight) VARNEL_NOEXCEPT;
/* A QtInputDialog_ mode and the initial value, read for that mode (a value
 * that does not convert starts empty or at 0); integers take the whole
 * 32-bit range, numbers ±(2^53 - 1) with 3 decimals. */
VARNEL_API void* QtCreateInputDialog(int mode, QtVariant* value, _QtString* title,
                                     _QtString* label) VARNEL_NOEXCEPT;
VARNEL_API void QtInputDialogUseMultilineText(void* dialog) VARNEL_NOEXCEPT;
/* Shows the dialog and returns at once. When it finishes, callback(payload)
 * runs once, while the dialog's results can still be read; the dialog is
 * deleted after it. Escape and the close button finish a message box with
 * QtMsgBox_Cancel (or its own rejecting button). */
VARNEL_API void QtConsumeDialog(void* dialog, callback_t callback,
                                uint64_t payload) VARNEL_NOEXCEPT;
/* The result: a message box's QtMsgBox_ button, otherwise 1 accepted or 0
 * rejected. Two names, one function. */
VARNEL_API int QtDialogGetResult(void* dialog) VARNEL_NOEXCEPT;
VARNEL_API int QtMsgBoxGetResultButton(void* box) VARNEL_NOEXCEPT;
VARNEL_API int QtDialogGetResultBoolean(void* dialog) VARNEL_NOEXCEPT;
VARNEL_API int QtFileDialogGetResultFileCount(void* dialog) VARNEL_NOEXCEPT;
/* The selected file at 0 .. count - 1 as an absolute path; an empty string
 * for any other index. */
VARNEL_API _QtString* QtFileDialogGetResultFileItem(void* dialog, int index) VARNEL_NOEXCEPT;
/* The dialog's font as a font description; the family is new. */
VARNEL_API void QtFontDialogGetResultFont(void* dialog, _QtString** family, int* pointSize,
                                          int* style, int* weight) VARNEL_NOEXCEPT;
VARNEL_API int QtInputDialogGetIntValue(void* dialog) VARNEL_NOEXCEPT;
VARNEL_API double QtInputDialogGetDoubleValue(void* dialog) VARNEL_NOEXCEPT;
VARNEL_API _QtString* QtInputDialogGetTextValue(void* dialog) VARNEL_NOEXCEPT;

/* ---- constants: toolkit enumerators, read-only ---- */

/* Event types, for QtListen. */
VARNEL_API extern const int QtEvent_MouseButtonPress;
VARNEL_API extern const int QtEvent_MouseButtonRelease;
VARNEL_API extern const int QtEvent_MouseButtonDblClick;
VARNEL_API extern const int QtEvent_MouseMove;
VARNEL_API extern const int QtEvent_KeyPress;
VARNEL_API extern const int QtEvent_KeyRelease;
VARNEL_API extern const int QtEvent_FocusIn;
VARNEL_API extern const int QtEvent_FocusOut;
VARNEL_API extern const int QtEvent_Enter;
VARNEL_API extern const int QtEvent_Leave;
VARNEL_API extern const int QtEvent_Paint;
VARNEL_API extern const int QtEvent_Move;
VARNEL_API extern const int QtEvent_Resize;
VARNEL_API extern const int QtEvent_Show;
VARNEL_API extern const int QtEvent_Hide;
VARNEL_API extern const int QtEvent_Close;
VARNEL_API extern const int QtEvent_WindowActivate;
VARNEL_API extern const int QtEvent_WindowDeactivate;
VARNEL_API extern const int QtEvent_Wheel;
VARNEL_API extern const int QtEvent_DynamicPropertyChange;

/* Key codes; Enter1 is the main Enter key, Enter2 the keypad's. */
VARNEL_API extern const int QtKey_Escape;
VARNEL_API extern const int QtKey_Tab;
VARNEL_API extern const int QtKey_Backtab;
VARNEL_API extern const int QtKey_Backspace;
VARNEL_API extern const int QtKey_Enter1;
VARNEL_API extern const int QtKey_Enter2;
VARNEL_API extern const int QtKey_Delete;
VARNEL_API extern const int QtKey_Home;
VARNEL_API extern const int QtKey_End;
VARNEL_API extern const int QtKey_Left;
VARNEL_API extern const int QtKey_Up;
VARNEL_API extern const int QtKey_Right;
VARNEL_API extern const int QtKey_Down;
VARNEL_API extern const int QtKey_PageUp;
VARNEL_API extern const int QtKey_PageDown;
VARNEL_API extern const int QtKey_Shift;
VARNEL_API extern const int QtKey_Ctrl;
VARNEL_API extern const int QtKey_Alt;
VARNEL_API extern const int QtKey_F1;
VARNEL_API extern const int QtKey_Menu;

VARNEL_API extern const int QtMouseButton_Left;
VARNEL_API extern const int QtMouseButton_Right;

VARNEL_API extern const int QtModifier_Shift;
VARNEL_API extern const int QtModifier_Ctrl;
VARNEL_API extern const int QtModifier_Alt;
VARNEL_API extern const int QtModifier_Meta;

VARNEL_API extern const int QtShortcutContext_Widget;
VARNEL_API extern const int QtShortcutContext_Window;
VARNEL_API extern const int QtShortcutContext_Global;

VARNEL_API extern const int QtCursor_Default;
VARNEL_API extern const int QtCursor_Text;
VARNEL_API extern const int QtCursor_VerticalResize;
VARNEL_API extern const int QtCursor_HorizontalResize;
VARNEL_API extern const int QtCursor_BothResize;
VARNEL_API extern const int QtCursor_Link;
VARNEL_API extern const int QtCursor_OpenHand;
VARNEL_API extern const int QtCursor_ClosedHand;

/* File modes, then accept modes. */
VARNEL_API extern const int QtFileDialog_AnyFile;
VARNEL_API extern const int QtFileDialog_ExistingFile;
VARNEL_API extern const int QtFileDialog_MultipleExistingFile;
VARNEL_API extern const int QtFileDialog_AcceptOpen;
VARNEL_API extern const int QtFileDialog_AcceptSave;

VARNEL_API extern const int QtInputDialog_TextInput;
VARNEL_API extern const int QtInputDialog_IntInput;
VARNEL_API extern const int QtInputDialog_DoubleInput;

/* Message-box icons, then standard buttons (or-ed into button sets). */
VARNEL_API extern const int QtMsgBox_Information;
VARNEL_API extern const int QtMsgBox_Warning;
VARNEL_API extern const int QtMsgBox_Critical;
VARNEL_API extern const int QtMsgBox_Question;
VARNEL_API extern const int QtMsgBox_OK;
VARNEL_API extern const int QtMsgBox_Save;
VARNEL_API extern const int QtMsgBox_Yes;
VARNEL_API extern const int QtMsgBox_No;
VARNEL_API extern const int QtMsgBox_Abort;
VARNEL_API extern const int QtMsgBox_Retry;
VARNEL_API extern const int QtMsgBox_Ignore;
VARNEL_API extern const int QtMsgBox_Cancel;
VARNEL_API extern const int QtMsgBox_Discard;

/* On the toolkit's own 0..99 weight scale, not the 100..1000 scale of font
 * descriptions. */
VARNEL_API extern const int QtFontWeight_Normal;
VARNEL_API extern const int QtFontWeight_Bold;

VARNEL_API extern const int QtFontStyle_Normal;
VARNEL_API extern const int QtFontStyle_Italic;

VARNEL_API extern const int QtStrokeStyle_None;
VARNEL_API extern const int QtStrokeStyle_Solid;
VARNEL_API extern const int QtStrokeStyle_Dash;
VARNEL_API extern const int QtStrokeStyle_Dot;

VARNEL_API extern const int QtFillStyle_None;
VARNEL_API extern const int QtFillStyle_Solid;

#ifdef __cplusplus
}
#endif

#endif /* VARNEL_H */
