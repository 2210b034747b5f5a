// The painters of the flat look: each draws a control's frame, face and
// glyphs with the shared colour table and the small drawing primitives
// below. Pixel-level primitives (frames, bevels, corners, check marks,
// arrows) are plotted pixel by pixel so that they come out the same on
// every platform and scale.
#include "components/EXPStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace {

// clang-format off
// A colour as the stored settings write it, $00BBGGRR.
constexpr QRgb tc(quint32 c)
{
    // The argument's low byte becomes red, the next byte green and the third blue; anything above
    // is dropped. For example tc(0x00112233) gives red 0x33, green 0x22 and blue 0x11. It is
    // constexpr, so it can fill the constexpr Bevel arrays below as well as the colour table.
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// One entry of the shared colour table. Color(name) and ChangeColor find an entry by comparing the
// name with QLatin1String, so the match is exact and case-sensitive. ChangeColor rewrites value in
// place.
struct NamedColor {
    const char *name;
    QRgb value;
};

// Held once for the whole program; ChangeColor rewrites it.
NamedColor colorTable[TEvXPStylePainter::ColorCount] = {
    {"clEditBorder", tc(0xC39D75)},           {"clBtnFaceShadow", tc(0xDBE3E3)},
    {"clBtnFaceLight", tc(0xEEF4F4)},         {"clBtnBorder", tc(0x743C00)},
    {"clBtnGrayText", tc(0x92A1A1)},          {"clBtnFaceSilver", tc(0xDFCCCD)},
    {"clCheckBorder", tc(0x80511C)},          {"clCheckMark", tc(0x21A121)},
    {"clCheckMarkGrayed", tc(0x72C173)},      {"clGroupBoxBorder", tc(0x99A8AC)},
    {"clGroupBoxTitle", tc(0xA64D28)},        {"clProgressBorder", tc(0x686868)},
    {"clProgressBackground", tc(0xFFFFFF)},   {"clProgressBar", tc(0x0BAB16)},
    {"clArrowBtnBorder", tc(0xE7B9A5)},       {"clArrowBtnBorderShadow", tc(0xD99285)},
    {"clArrowBtnBorderDisable", tc(0xDBE5E5)}, {"clArrowBtnFace", tc(0xFBD3C1)},
    {"clArrowBtnFaceLight", tc(0xFEEAD2)},    {"clArrowBtnFaceShadow", tc(0xF2AC93)},
    {"clArrowBtnFaceDisable", tc(0xE6EDED)},  {"clArrow", tc(0x85644D)},
    {"clArrowDisable", tc(0xC2C9C9)},         {"clPageControlBorder", tc(0x9C9B91)},
    {"clPageControlFace", tc(0xF6F7F8)},      {"clPageControlTabBorder", tc(0xB4A791)},
    {"clStatusBarBorder", tc(0x859395)},      {"clGridHeaderFace", tc(0xD9E5E7)},
    {"clGridHeaderBorder", tc(0xA7B1B3)},     {"clGridHeaderSelected", tc(0x0097E5)},
};

using C = TEvXPStylePainter;

// Reads the table each time a painter runs, so a colour set through ChangeColor shows up on a
// control's next repaint.
QColor col(C::ColorId id)
{
    return TEvXPStylePainter::Color(id);
}

// Fixed colours, not in the table.
const QColor sortMarkColor = QColor(tc(0xC9A164));
// Kept out of the table: the tick of a check box uses this constant, so rewriting clCheckMark
// through ChangeColor changes the radio dot and the half-checked square but not the tick.
const QColor fixedCheckMark = QColor(tc(0x21A121));
// The three-pixel strip along the top of a selected or hovered tab. drawTabShape fills it with
// hotStrip and edges it with hotStripDark on the top and left and hotStripLight on the bottom and
// right.
const QColor hotStrip = QColor(tc(0x3BB7F9));
const QColor hotStripDark = QColor(tc(0x0097E5));
const QColor hotStripLight = QColor(tc(0x89D8FD));
// Outline of a selected menu item, of a checked item's box and of an open or hot menu bar item.
const QColor menuFrame = QColor(tc(0x800000));
// End colour of the horizontal gradient in a menu's 24-pixel image column, and of an open menu bar
// item's gradient.
const QColor menuImageColumn = QColor(tc(0xE4AD87));
// End colour of the gradient on a menu bar item under the mouse that is not open.
const QColor menuBarHot = QColor(tc(0x97D4FF));
// Fill of a selected pop-up menu item inside its menuFrame outline.
const QColor menuSelected = QColor(tc(0xC2EEFF));
// Box fill behind the check mark of a checked item that is also selected; menuCheck is used when
// it is not selected.
const QColor menuCheckSelected = QColor(tc(0x3E80FE));
const QColor menuCheck = QColor(tc(0x6FC0FF));
// The one-pixel line of a separator item, drawn across the text area at its middle row.
const QColor menuSeparator = QColor(tc(0xCB8C6A));

// Four-colour bevel sets: outer top-left, inner top-left, outer
// bottom-right, inner bottom-right.
using Bevel = std::array<QRgb, 4>;
// doubleBevel draws entries 0 and 2 as the outer ring and entries 1 and 3 as the ring just inside
// it. Push buttons use this set when they have the focus, or when they are a default button that
// the focus does not outrank.
constexpr Bevel bevelFocus = {tc(0xF6D4BC), tc(0xF6D4BC), tc(0xEE8269), tc(0xEBBB9D)};
// Used for hovered push buttons, hovered non-flat speed buttons and hovered check boxes; its last
// entry is also the colour of the ring on a hovered radio button.
constexpr Bevel bevelHot = {tc(0x95DDFE), tc(0x89D8FD), tc(0x0097E5), tc(0x3BB7F9)};
// Drawn inside the outline of each tab that is not selected; the selected tab has no bevel.
constexpr Bevel bevelTab = {tc(0xFFFFFF), tc(0xEAF5F5), tc(0xC4D0D5), tc(0xD6DFE2)};
// The resting bevel of a speed button: a flat one under the mouse, or a non-flat one that is not
// hovered.
constexpr Bevel bevelButton = {tc(0xFFFFFF), tc(0xEAF5F5), tc(0xD6E1E4), tc(0xE8F0F0)};
// Enabled check boxes that are neither hovered nor pressed.
constexpr Bevel bevelCheck = {tc(0xD6DFE2), tc(0xEAF0F0), tc(0xEAF5F5), tc(0xEAF5F5)};
// The four arrow-button sets follow the order of the tests in arrowButton: disabled first, then
// pressed, then hot, then this resting one.
constexpr Bevel bevelArrow = {tc(0xFCD8C9), tc(0xFCD8C9), tc(0xFBCDB2), tc(0xFBD1B6)};
constexpr Bevel bevelArrowHot = {tc(0xFEF0DD), tc(0xFDEDDC), tc(0xFCE2C2), tc(0xFEE8C4)};
constexpr Bevel bevelArrowPressed = {tc(0xF0A47C), tc(0xF4A683), tc(0xEEB2A2), tc(0xEEA797)};
constexpr Bevel bevelArrowDisabled = {tc(0xECF1F1), tc(0xEAF0F0), tc(0xE3EBEB), tc(0xE4ECEC)};
// clang-format on

// System colours, from the palette the control paints with.
QColor sysWindow(const QStyleOption *opt) { return opt->palette.color(QPalette::Active, QPalette::Base); }
// The Dark role: border and tick colour of disabled check boxes and radio buttons.
QColor sysBtnShadow(const QStyleOption *opt) { return opt->palette.color(QPalette::Active, QPalette::Dark); }
QColor sysMenuText(const QStyleOption *opt) { return opt->palette.color(QPalette::Active, QPalette::Text); }
// The disabled Text colour, used for captions of disabled menu items, tabs and header cells.
QColor sysGrayText(const QStyleOption *opt) { return opt->palette.color(QPalette::Disabled, QPalette::Text); }

// The colour a control stands on: its parent's background.
QColor parentColor(const QStyleOption *opt, const QWidget *w)
{
    // Takes the colour from the parent's own palette and background role, so corner pixels blend
    // into what really surrounds the control. With no widget or no parent, it falls back to the
    // Window colour of the option's palette.
    if (w && w->parentWidget()) {
        const QWidget *pw = w->parentWidget();
        return pw->palette().color(pw->backgroundRole());
    }
    return opt->palette.color(QPalette::Window);
}

// ---- drawing primitives -------------------------------------------------

// c1 moved p percent of the way towards c2, per channel.
QColor blend(const QColor &c1, const QColor &c2, int p)
{
    // Integer per-channel interpolation that truncates. For a red of 200 moving towards 100 at p =
    // 50: 200 + 50 * (100 - 200) / 100 = 150. p = 0 returns c1 and p = 100 returns c2. The alpha
    // of both inputs is dropped, so the result is opaque.
    auto ch = [p](int a, int b) { return a + p * (b - a) / 100; };
    return QColor(ch(c1.red(), c2.red()), ch(c1.green(), c2.green()), ch(c1.blue(), c2.blue()));
}

// A 1x1 fillRect plots exactly one pixel, whatever the painter's pen width or cap.
void pixel(QPainter *p, int x, int y, const QColor &c) { p->fillRect(x, y, 1, 1, c); }

// A one-pixel outline just inside r.
void frameRect(QPainter *p, const QRect &r, const QColor &c)
{
    // An empty or inverted rectangle draws nothing. Without this guard, the negative widths below
    // would still reach fillRect.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Top and bottom rows span the full width, and the left and right columns span the full
    // height, so the four corner pixels are painted twice. For a 5x3 rectangle at (0,0): rows y=0
    // and y=2 from x=0 to 4, columns x=0 and x=4 from y=0 to 2.
    p->fillRect(r.left(), r.top(), r.width(), 1, c);
    p->fillRect(r.left(), r.bottom(), r.width(), 1, c);
    p->fillRect(r.left(), r.top(), 1, r.height(), c);
    p->fillRect(r.right(), r.top(), 1, r.height(), c);
}

// A 3-D frame one pixel wide: top-left colour above and left, bottom-right
// colour below and right (the top-right and bottom-left pixels go to it).
void frame3D(QPainter *p, const QRect &r, const QColor &tl, const QColor &br)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The top-left colour stops one short on the left column and on the top row. The bottom-right
    // colour, painted after it, covers the whole right column and bottom row. For a 4x4 rectangle
    // at (0,0): tl gets x=0 for y 0..2 and y=0 for x 0..2; br gets x=3 for y 0..3 and y=3 for x
    // 0..3.
    p->fillRect(r.left(), r.top(), 1, r.height() - 1, tl);
    p->fillRect(r.left(), r.top(), r.width() - 1, 1, tl);
    p->fillRect(r.right(), r.top(), 1, r.height(), br);
    p->fillRect(r.left(), r.bottom(), r.width(), 1, br);
}

// The flat border of edits, lists and combo boxes: clEditBorder over the
// outer edge of the sunken border, the control's own colour over the inner.
void flatBorder(QPainter *p, const QRect &r, const QColor &inner)
{
    // The outer ring takes the edit border colour. The ring one pixel in takes the control's Base
    // colour, so the two-pixel frame reported by pixelMetric reads as a one-pixel flat line.
    frameRect(p, r, col(C::clEditBorder));
    frameRect(p, r.adjusted(1, 1, -1, -1), inner);
}

void doubleBevel(QPainter *p, const QRect &r, const Bevel &b)
{
    // Callers pass the area one pixel inside their outline, so the two rings of the bevel take the
    // first and second pixels inside the border.
    frame3D(p, r, QColor(b[0]), QColor(b[2]));
    frame3D(p, r.adjusted(1, 1, -1, -1), QColor(b[1]), QColor(b[3]));
}

// Softens the four corners of r: the three pixels next to each corner get
// the half-way colour between the border and the background.
void roundCorners3(QPainter *p, const QRect &r, const QColor &border, const QColor &bg)
{
    // Half-way between border and background. For each corner it takes the pixel beside it on each
    // edge and the one diagonally inside. The corner pixel itself is left alone; roundRect with a
    // corner size of 4 does not paint it.
    const QColor c = blend(border, bg, 50);
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    // Top-left, top-right, bottom-left, then bottom-right, three points each, for 12 pixels in
    // all.
    for (const QPoint &pt : {QPoint(l, t + 1), QPoint(l + 1, t + 1), QPoint(l + 1, t), QPoint(rr, t + 1),
                             QPoint(rr - 1, t + 1), QPoint(rr - 1, t), QPoint(l, b - 1), QPoint(l + 1, b - 1),
                             QPoint(l + 1, b), QPoint(rr, b - 1), QPoint(rr - 1, b - 1), QPoint(rr - 1, b)})
        pixel(p, pt.x(), pt.y(), c);
}

void roundCorners1(QPainter *p, const QRect &r, const QColor &border, const QColor &bg)
{
    // Only the four corner pixels are softened. This pairs with roundRect at corner size 2, which
    // outlines the full rectangle including its corners.
    const QColor c = blend(border, bg, 50);
    pixel(p, r.left(), r.top(), c);
    pixel(p, r.right(), r.top(), c);
    pixel(p, r.left(), r.bottom(), c);
    pixel(p, r.right(), r.bottom(), c);
}

// A rectangle with rounded corners of the given corner size (2, 4 or 6
// pixels across), outlined in pen and, when fill is valid, filled.
void roundRect(QPainter *p, const QRect &r, int corner, const QColor &pen, const QColor &fill)
{
    // Under 3x3 nothing is drawn, not even the fill, since the inner area would be empty or
    // inverted.
    if (r.width() < 3 || r.height() < 3)
        return;
    // How many pixels each edge is shortened at both ends. A corner of 6 or more gives 2, 4 or 5
    // gives 1, smaller gives 0. With corner 4 on a 10-pixel-wide rectangle, the top line runs from
    // left + 1 for 8 pixels, and the corner pixels keep the background.
    const int cut = corner >= 6 ? 2 : corner >= 4 ? 1 : 0;
    // An invalid colour (a default QColor) means outline only, as push buttons and group boxes
    // pass it.
    if (fill.isValid())
        p->fillRect(r.adjusted(1, 1, -1, -1), fill);
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    p->fillRect(l + cut, t, r.width() - 2 * cut, 1, pen);
    p->fillRect(l + cut, b, r.width() - 2 * cut, 1, pen);
    p->fillRect(l, t + cut, 1, r.height() - 2 * cut, pen);
    p->fillRect(rr, t + cut, 1, r.height() - 2 * cut, pen);
    // With a cut of 2 the edges start two pixels in, so a diagonal pixel at (left + 1, top + 1),
    // and its mirrors, joins each pair of edges into a bevelled corner.
    if (cut == 2) {
        pixel(p, l + 1, t + 1, pen);
        pixel(p, rr - 1, t + 1, pen);
        pixel(p, l + 1, b - 1, pen);
        pixel(p, rr - 1, b - 1, pen);
    }
}

// 256 bands from start to end; vertical (1), diagonal (2) or horizontal (3).
void gradient(QPainter *p, const QRect &r, int direction, const QColor &start, const QColor &end)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // Band i goes from start at 0 to end at 255. Each channel is start + i * (end - start) / 255,
    // so bands 0 and 255 are exactly the two end colours.
    auto band = [&](int i) {
        auto ch = [i](int a, int b) { return a + i * (b - a) / 255; };
        return QColor(ch(start.red(), end.red()), ch(start.green(), end.green()), ch(start.blue(), end.blue()));
    };
    // Clipped and saved so the bands and the diagonal image stay inside r; the caller's clip comes
    // back on restore.
    p->save();
    p->setClipRect(r, Qt::IntersectClip);
    if (direction == 2) {
        // the bands run from the top-left corner to the bottom-right one
        QImage img(r.size(), QImage::Format_RGB32);
        const int w = r.width(), h = r.height();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Half of the horizontal position scaled to 0..255 plus half of the vertical one.
                // The top-left pixel gets 0 and the bottom-right gets 127 + 127 = 254. A side one
                // pixel long adds 0.
                const int i = (w > 1 ? x * 255 / (w - 1) : 0) / 2 + (h > 1 ? y * 255 / (h - 1) : 0) / 2;
                // The min keeps the index inside the 256 bands.
                img.setPixel(x, y, band(std::min(i, 255)).rgb());
            }
        }
        // The whole diagonal picture is built off-screen and put down in one call, not pixel by
        // pixel on the painter.
        p->drawImage(r.topLeft(), img);
    } else {
        const bool vertical = direction == 1;
        const int len = vertical ? r.height() : r.width();
        for (int i = 0; i < 256; ++i) {
            // Band i covers from i * len / 255 up to (i + 1) * len / 255. With a length of 10, row
            // 0 gets band 25 (the first i for which (i + 1) * 10 / 255 reaches 1) and row 9 gets
            // band 254. On lengths of 255 or more, bands grow wider than one pixel.
            const int a = i * len / 255, b = (i + 1) * len / 255;
            // On lengths under 255 most bands round to zero width; skipping them leaves each row
            // painted once.
            if (b <= a)
                continue;
            if (vertical)
                p->fillRect(r.left(), r.top() + a, r.width(), b - a, band(i));
            else
                p->fillRect(r.left() + a, r.top(), b - a, r.height(), band(i));
        }
    }
    p->restore();
}

// A 45-degree run of pixels from (x0, y0) towards (x1, y1), the last point
// left out.
void diagonal(QPainter *p, int x0, int y0, int x1, int y1, const QColor &c)
{
    // The number of steps comes from the horizontal distance alone, and y moves by one each step,
    // so only 45-degree runs come out right. The end point is left out so two runs can join
    // without plotting a shared pixel twice. From (2,5) towards (4,7) it plots (2,5) and (3,6).
    const int n = std::abs(x1 - x0);
    const int dx = x1 > x0 ? 1 : -1, dy = y1 > y0 ? 1 : -1;
    for (int k = 0; k < n; ++k)
        pixel(p, x0 + k * dx, y0 + k * dy, c);
}

// Three strokes one pixel apart, each down two pixels and up five.
void checkMark(QPainter *p, const QRect &r, const QColor &c)
{
    // Each pass moves the stroke one row down, and the three passes make the tick three pixels
    // thick. For a rectangle at (0,0) and k = 1: down (2,4), (3,5), then up (4,6), (5,5), (6,4),
    // (7,3), (8,2). The mark lies in columns 2 to 8, inside the 13-pixel box.
    for (int k = 1; k <= 3; ++k) {
        const int x = r.left() + 2, y = r.top() + k + 3;
        diagonal(p, x, y, x + 2, y + 2, c);
        diagonal(p, x + 2, y + 2, x + 7, y - 3, c);
    }
}

// Values match the int dir that arrow takes and that arrowButton forwards.
enum ArrowDir { ArrowDown = 0, ArrowUp = 1, ArrowRight = 2, ArrowLeft = 3 };

// Three nested chevrons, arms s + 1, s + 2 and s + 3 pixels long, sharing the
// row (or column) where their arms end, centred in r.
void arrow(QPainter *p, const QRect &r, int dir, int s, const QColor &c)
{
    const bool vertical = dir == ArrowDown || dir == ArrowUp;
    // Rows (or columns) the arrow takes along its direction: s + 1 for the shortest arms plus the
    // three nested tips.
    const int depth = s + 4; // along the arrow
    // Across the arrow, the tip sits on the centre line. Along it, the depth is centred. For a
    // down arrow with s = 1 in a 16-pixel-high rectangle, the depth is 5 and cy is top + 5, so the
    // arrow fills rows top + 5 to top + 9.
    const int cx = vertical ? r.left() + r.width() / 2 : r.left() + (r.width() - depth) / 2;
    const int cy = vertical ? r.top() + (r.height() - depth) / 2 : r.top() + r.height() / 2;
    for (int k = 0; k < 3; ++k) {
        // Chevron k has arms a = s + 1 + k pixels out from its tip. With s = 1 the three tips are
        // two, three and four rows from the shared row of arm ends.
        const int a = s + 1 + k;
        for (int j = 0; j <= a; ++j) {
            // j is the sideways offset. At j = a the pixel is on the shared row where every arm
            // ends; at j = 0 it is the chevron's tip.
            const int along = a - j; // distance from the arms' end row
            switch (dir) {
            // A down arrow has its arm ends on row cy and its tips below them.
            case ArrowDown:
                pixel(p, cx - j, cy + along, c);
                pixel(p, cx + j, cy + along, c);
                break;
            // An up arrow is the down arrow mirrored within the depth: the arm ends sit on the
            // last row, cy + depth - 1.
            case ArrowUp:
                pixel(p, cx - j, cy + depth - 1 - along, c);
                pixel(p, cx + j, cy + depth - 1 - along, c);
                break;
            // Right and left arrows swap the roles of x and y, with the arm ends on column cx.
            case ArrowRight:
                pixel(p, cx + along, cy - j, c);
                pixel(p, cx + along, cy + j, c);
                break;
            default:
                pixel(p, cx + depth - 1 - along, cy - j, c);
                pixel(p, cx + depth - 1 - along, cy + j, c);
                break;
            }
        }
    }
}

// The sort marker: lines of 7, 5 and 3 pixels and the apex pixel.
void triangle(QPainter *p, const QRect &r, bool down, const QColor &c)
{
    // A 7-pixel-wide, 4-row shape centred in r.
    const int x = r.left() + (r.width() - 7) / 2;
    const int y = r.top() + (r.height() - 4) / 2;
    for (int k = 0; k < 4; ++k) {
        // Row k is 7 - 2k pixels wide and starts k pixels in: widths 7, 5, 3, 1. Pointing down,
        // the widest row is on top; pointing up, it is on the bottom.
        const int row = down ? k : 3 - k;
        p->fillRect(x + k, y + row, 7 - 2 * k, 1, c);
    }
}

// Glyph and caption placed together. layout: 0 glyph left of the text,
// 1 right of it, 2 above, 3 below.
void imageAndText(QPainter *p, const QRect &r, const QPixmap &pm, bool centre, bool shift, int layout, int spacing,
                  const QString &text, const QColor &textColor)
{
    const QFontMetrics fm = p->fontMetrics();
    // Measured with the mnemonic flag so an ampersand marker does not add width, plus one pixel.
    // An empty caption takes no room.
    const int tw = text.isEmpty() ? 0 : fm.boundingRect(QRect(), Qt::TextShowMnemonic, text).width() + 1;
    const int th = text.isEmpty() ? 0 : fm.height();
    // Logical size, so a high-density pixmap is laid out at the same size as a plain one.
    const QSize ps = pm.isNull() ? QSize() : pm.deviceIndependentSize().toSize();
    const int bw = ps.width(), bh = ps.height();
    // With only one of glyph and caption there is nothing to space apart, so the single item
    // centres exactly.
    if (text.isEmpty() || pm.isNull())
        spacing = 0;
    const int W = r.width(), H = r.height();
    int ix = 0, iy = 0, tx = 0, ty = 0;
    // In the default layout with centre set, W = 100, a 16-pixel glyph, 40 pixels of text and a
    // spacing of 4 give ix = (100 - 60) / 2 = 20 and tx = 40. Without centre, the glyph starts 5
    // pixels in.
    switch (layout) {
    case 1:
        // Caption first and glyph after it; the pair is centred as one block.
        tx = (W - (bw + tw + spacing)) / 2;
        ix = tx + tw + spacing;
        iy = (H - bh) / 2;
        ty = (H - th) / 2;
        break;
    case 2: {
        // The free height is split equally above and below the stacked pair. H = 60, a 16-pixel
        // glyph, a 14-pixel line and a spacing of 4 give f = 26, the glyph at 13 and the text at
        // 13 + 16 + 4 = 33.
        const int f = H - (bh + th + spacing);
        ix = (W - bw) / 2;
        iy = f / 2;
        tx = (W - tw) / 2;
        ty = f / 2 + bh + spacing;
        break;
    }
    case 3: {
        const int f = H - (bh + th + spacing);
        tx = (W - tw) / 2;
        ty = f / 2;
        ix = (W - bw) / 2;
        iy = f / 2 + th + spacing;
        break;
    }
    default:
        ix = centre ? (W - (bw + tw + spacing)) / 2 : 5;
        tx = ix + bw + spacing;
        iy = (H - bh) / 2;
        ty = (H - th) / 2;
        break;
    }
    // A pressed look moves glyph and caption one pixel right and down together.
    const int sh = shift ? 1 : 0;
    if (!pm.isNull())
        p->drawPixmap(r.left() + ix + sh, r.top() + iy + sh, pm);
    if (!text.isEmpty()) {
        QRect tr(r.left() + tx + sh, r.top() + ty + sh, tw, th);
        // The text rectangle is pulled in so the caption keeps off the button's edges.
        tr.setLeft(std::max(tr.left(), 3));
        tr.setRight(std::min(tr.right(), r.right() - 3));
        // Too long a caption is cut at the right with an ellipsis, counting mnemonic markers as
        // the painter will show them.
        const QString shown = fm.elidedText(text, Qt::ElideRight, tr.width(), Qt::TextShowMnemonic);
        p->setPen(textColor);
        p->drawText(tr, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, shown);
    }
}

// A small button with an arrow (combo drop-down, up-down halves).
void arrowButton(QPainter *p, const QRect &r, bool enabled, int dir, int size, bool pressed, bool hot,
                 const QColor &window)
{
    QColor brush, pen;
    // Disabled outranks pressed, and pressed outranks hot, so a disabled button shows neither a
    // press nor hover.
    if (!enabled) {
        brush = col(C::clArrowBtnFaceDisable);
        pen = col(C::clArrowBtnBorderDisable);
    } else if (pressed) {
        brush = col(C::clArrowBtnFaceShadow);
        pen = col(C::clArrowBtnBorderShadow);
    } else {
        brush = hot ? col(C::clArrowBtnFaceLight) : col(C::clArrowBtnFace);
        pen = col(C::clArrowBtnBorder);
    }
    // Corner size 2 means a cut of 0: a full rectangular outline with the face filled inside.
    roundRect(p, r, 2, pen, brush);
    // Blends only the four outline corners into the surrounding window colour.
    roundCorners1(p, r, pen, window);
    const QRect in = r.adjusted(1, 1, -1, -1);
    if (!enabled)
        doubleBevel(p, in, bevelArrowDisabled);
    else if (pressed)
        doubleBevel(p, in, bevelArrowPressed);
    else if (hot)
        doubleBevel(p, in, bevelArrowHot);
    else
        doubleBevel(p, in, bevelArrow);
    // Centred on the whole button rectangle, bevel included.
    arrow(p, r, dir, size, enabled ? col(C::clArrow) : col(C::clArrowDisable));
}

// The flat face of a speed button.
void buttonFace(QPainter *p, const QRect &r, const QString &caption, bool centre, bool hot, bool pressed, bool down,
                bool enabled, bool flat, int spacing, const QColor &bg, int layout, const QPixmap &glyph,
                const QColor &textColor)
{
    QColor fill;
    // Order of choice: a disabled flat button blends into its background; otherwise pressed, then
    // toggled down, then hot or raised, and a flat idle button keeps the background.
    if (flat && !enabled)
        fill = bg;
    else if (pressed)
        fill = blend(col(C::clBtnFaceShadow), col(C::clBtnFaceLight), 50);
    else if (down)
        fill = col(C::clBtnFaceShadow);
    else if (hot || !flat)
        fill = col(C::clBtnFaceLight);
    else
        fill = bg;
    QColor outline;
    if (!flat)
        outline = col(C::clBtnBorder);
    else if (!enabled)
        outline = bg;
    else if (hot)
        outline = col(C::clBtnBorder);
    else if (down)
        outline = col(C::clBtnGrayText);
    else
        outline = bg;
    // No outline or face when the fill equals the background: a flat, idle button shows only its
    // glyph and caption.
    if (fill != bg)
        roundRect(p, r, 4, outline, fill);
    // Moved one pixel when toggled down, or when pressed with the mouse still over it.
    imageAndText(p, r, glyph, centre, down || (hot && pressed), layout, spacing, caption,
                 enabled ? textColor : col(C::clBtnGrayText));
    // The bevel marks the resting state only; a pressed or toggled button shows no bevel.
    if (enabled && !pressed && !down) {
        const QRect in = r.adjusted(1, 1, -1, -1);
        // Hot flat and idle raised buttons take the button bevel, and hot raised ones take the hot
        // bevel. An idle flat button has none.
        if ((hot && flat) || (!hot && !flat))
            doubleBevel(p, in, bevelButton);
        else if (hot && !flat)
            doubleBevel(p, in, bevelHot);
    }
    // Softened corners follow the outline: the border colour for raised buttons and hot enabled
    // ones, and the grey text colour for a toggled flat one.
    if (!flat || (hot && enabled))
        roundCorners3(p, r, col(C::clBtnBorder), bg);
    else if (flat && down && enabled)
        roundCorners3(p, r, col(C::clBtnGrayText), bg);
}

// The platform's dotted focus frame.
void dottedFocus(QPainter *p, const QRect &r, const QColor &c)
{
    // Every second pixel from the corner. On a rectangle with an odd width both ends get a dot;
    // with an even width the right-hand corner is skipped on the top and bottom rows.
    for (int x = r.left(); x <= r.right(); x += 2) {
        pixel(p, x, r.top(), c);
        pixel(p, x, r.bottom(), c);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        pixel(p, r.left(), y, c);
        pixel(p, r.right(), y, c);
    }
}

// One cell of a column header. reserveLeft / reserveRight keep room for a
// sort marker out of the caption's area.
void headerCell(QPainter *p, const QRect &r, const QPixmap &image, const QColor &faceColor, bool selected, bool pressed,
                bool rightSeparator, bool leftHighlight, int alignment, const QString &text, int imagePos,
                const QColor &window, const QColor &textColor, int reserveLeft = 0, int reserveRight = 0)
{
    const QColor border = col(C::clGridHeaderBorder);
    // A pressed cell's face moves half-way towards the border colour.
    const QColor face = pressed ? blend(faceColor, border, 50) : faceColor;
    const int w = r.width(), h = r.height();
    p->fillRect(r, face);
    // From 40 percent towards the window colour at the top down to the face, leaving the three
    // bottom rows for the shading below.
    gradient(p, QRect(r.left(), r.top(), w, std::max(0, h - 3)), 1, blend(face, window, 40), face);
    const QColor towards = selected ? col(C::clGridHeaderSelected) : border;
    // The bottom three rows move 33, 66 and 99 percent towards the border colour, or towards the
    // selected colour on a current column.
    for (int k = 0; k < 3; ++k)
        p->fillRect(r.left(), r.bottom() - 2 + k, w, 1, blend(face, towards, 33 * (k + 1)));
    // A near-window line on the left edge; the first section of a header goes without it.
    if (leftHighlight)
        p->fillRect(r.left(), r.top() + 2, 1, std::max(0, h - 6), blend(border, window, 90));
    // The separator sits two pixels in from the right edge and runs from two pixels below the top
    // to four pixels above the bottom.
    if (rightSeparator)
        p->fillRect(r.left() + w - 2, r.top() + 2, 1, std::max(0, h - 6), border);

    const QFontMetrics fm = p->fontMetrics();
    const QSize is = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();
    // Room for text between the reserved marker space on either side, less 3 pixels on the right.
    int left = r.left() + reserveLeft, right = r.right() - reserveRight - 3;
    // imagePos 1 puts the image at the left, with 3 pixels on each side; 2 puts it at the right.
    // Any other value draws no image.
    if (!image.isNull() && imagePos == 1) {
        p->drawPixmap(left + 3, r.top() + (h - is.height()) / 2, image);
        left += 3 + is.width() + 3;
    } else if (!image.isNull() && imagePos == 2) {
        p->drawPixmap(right - is.width(), r.top() + (h - is.height()) / 2, image);
        right -= is.width() + 3;
    }
    if (text.isEmpty())
        return;
    const int free = right - left + 1;
    const int tw = fm.horizontalAdvance(text);
    int x;
    // 2 centres the text, 1 aligns it right with 4 extra pixels of margin, and anything else puts
    // it 3 pixels in. With 100 free pixels and 40 of text: centred at left + 30, right-aligned at
    // left + 56.
    if (alignment == 2)
        x = left + std::max(3, (free - tw) / 2);
    else if (alignment == 1)
        x = left + std::max(3, free - tw - 4);
    else
        x = left + 3;
    // The text rectangle stops two pixels above the bottom, leaving the shaded rows free of text.
    const QRect tr(x, r.top(), std::max(0, right - x + 1), h - 2);
    p->setPen(textColor);
    p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                fm.elidedText(text, Qt::ElideRight, tr.width()));
}

// Image turned grey for a disabled menu item: each pixel the average of its
// channels plus 20, at most 246.
QPixmap greyed(const QPixmap &pm)
{
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Channels of 100, 150 and 200 average to 150 and give a grey of 170. The cap of 246
            // keeps the lightest pixels a little off white. Alpha is kept.
            const int g = std::min((qRed(c) + qGreen(c) + qBlue(c)) / 3 + 20, 246);
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    QPixmap out = QPixmap::fromImage(img);
    // Keeps the pixmap's density so the greyed icon lays out at the same logical size.
    out.setDevicePixelRatio(pm.devicePixelRatio());
    return out;
}

// The device pixel ratio icons are drawn at.
qreal pixelRatio(const QPainter *p) { return p->device() ? p->device()->devicePixelRatio() : 1.0; }

// A menu item's icon, at the small icon size and greyed when the item is
// disabled, centred in its image column.
void menuIcon(const QStyle *style, const QStyleOptionMenuItem *mi, QPainter *p, const QWidget *w, const QRect &column)
{
    // Asked of the style passed in (the proxy), so a style wrapping this one can change the icon
    // size.
    const int sz = style->pixelMetric(QStyle::PM_SmallIconSize, mi, w);
    QPixmap pm = mi->icon.pixmap(QSize(sz, sz), pixelRatio(p));
    if (!(mi->state & QStyle::State_Enabled))
        pm = greyed(pm);
    const QSize ps = pm.deviceIndependentSize().toSize();
    p->drawPixmap(column.left() + (column.width() - ps.width()) / 2, column.top() + (column.height() - ps.height()) / 2,
                  pm);
}

// A header whose parent is a QTableView belongs to that grid. A null widget or any other parent
// gives null.
const QTableView *gridOf(const QWidget *w) { return w ? qobject_cast<const QTableView *>(w->parentWidget()) : nullptr; }

// North and south tabs lie in a horizontal row and are painted here; west and east tabs go to the
// wrapped style.
bool isHorizontalTabShape(QTabBar::Shape s)
{
    return s == QTabBar::RoundedNorth || s == QTabBar::TriangularNorth || s == QTabBar::RoundedSouth
        || s == QTabBar::TriangularSouth;
}

// South tabs are drawn from the north picture turned upside down.
bool isSouthTabShape(QTabBar::Shape s) { return s == QTabBar::RoundedSouth || s == QTabBar::TriangularSouth; }

} // namespace

// ---- colour table -------------------------------------------------------

QColor TEvXPStylePainter::Color(ColorId id)
{
    // Out-of-range ids give an invalid colour instead of reading past the table.
    if (id < 0 || id >= ColorCount)
        return QColor();
    return QColor(colorTable[id].value);
}

// A linear search over the 30 entries.
QColor TEvXPStylePainter::Color(const QString &name)
{
    for (const NamedColor &c : colorTable) {
        if (name == QLatin1String(c.name))
            return QColor(c.value);
    }
    return QColor();
}

// The table is shared by the whole program, so the change reaches every painter instance; controls
// already on screen show it on their next repaint.
bool TEvXPStylePainter::ChangeColor(const QString &name, const QColor &color)
{
    for (NamedColor &c : colorTable) {
        if (name == QLatin1String(c.name)) {
            // The first entry with that name is rewritten; QColor::rgb() gives an opaque value.
            c.value = color.rgb();
            return true;
        }
    }
    return false;
}

// ---- the style ----------------------------------------------------------

TEvXPStylePainter::TEvXPStylePainter()
    : QProxyStyle(QApplication::style() ? QStyleFactory::create(QApplication::style()->name()) : nullptr)
{}

void TEvXPStylePainter::polish(QWidget *w)
{
    // Hover attributes turn on hover events and repaints on enter and leave, so State_MouseOver
    // reaches the painters for the hot looks.
    QProxyStyle::polish(w);
    // the faces follow the mouse
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QTabBar *>(w))
        w->setAttribute(Qt::WA_Hover, true);
}

int TEvXPStylePainter::pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const
{
    switch (m) {
    case PM_DefaultFrameWidth:
        // the sunken edge the flat border covers is two pixels wide
        return 2;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    // 13 matches the box that drawCheckBox and drawRadioButton centre in the indicator rectangle.
    case PM_ExclusiveIndicatorHeight: return 13;
    // The tab strip overlaps the page frame by one pixel, the row the selected tab covers in
    // drawTabShape.
    case PM_TabBarBaseOverlap: return 1;
    default: return QProxyStyle::pixelMetric(m, opt, w);
    }
}

QSize TEvXPStylePainter::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                                          const QWidget *w) const
{
    // a combo's drop-down list is a list, not a menu: its rows keep the
    // platform's size (the size passed in is the whole list's rectangle)
    if (ct == CT_MenuItem && !qobject_cast<const QComboBox *>(w)) {
        if (const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            // the platform's measure (text and margins), plus 24 for the
            // image column, 50 for the shortcut and 5 in height
            if (mi->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(size.width() + 12 + 74, 4 + 5);
            // Items take at least one font line, plus 4, plus 5. A measured 100x16 with a 15-pixel
            // font gives 186x25.
            const int h = std::max(size.height(), mi->fontMetrics.height()) + 4;
            return QSize(size.width() + 12 + 74, h + 5);
        }
    }
    return QProxyStyle::sizeFromContents(ct, opt, size, w);
}

void TEvXPStylePainter::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (pe) {
    case PE_PanelLineEdit:
        // Edits with a frame get their Base fill and the flat border. A frameless edit (line width
        // 0) goes to the wrapped style.
        if (const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
            if (f->lineWidth > 0) {
                p->fillRect(f->rect, f->palette.brush(QPalette::Base));
                drawPrimitive(PE_FrameLineEdit, opt, p, w);
                return;
            }
        }
        break;
    case PE_FrameLineEdit: flatBorder(p, opt->rect, opt->palette.color(QPalette::Base)); return;
    case PE_IndicatorCheckBox: drawCheckBox(opt, p); return;
    case PE_IndicatorRadioButton: drawRadioButton(opt, p); return;
    case PE_FrameTabWidget: {
        // The page area: a one-pixel outline with the page face inside it.
        frameRect(p, opt->rect, col(clPageControlBorder));
        p->fillRect(opt->rect.adjusted(1, 1, -1, -1), col(clPageControlFace));
        return;
    }
    case PE_FrameTabBarBase:
        // Inside a tab widget the tab strip's base line is not drawn; the page outline takes its
        // place.
        if (w && qobject_cast<const QTabWidget *>(w->parentWidget()))
            return; // the page area's outline is the base line
        break;
    case PE_PanelStatusBar: drawStatusBar(opt, p, w); return;
    case PE_FrameStatusBarItem: drawStatusBarItem(opt, p, w); return;
    case PE_PanelScrollAreaCorner:
        // Only a grid's corner between its scroll bars takes the header face; other scroll areas
        // keep the wrapped look.
        if (qobject_cast<const QTableView *>(w)) {
            p->fillRect(opt->rect, col(clGridHeaderFace));
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TEvXPStylePainter::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (ce) {
    case CE_PushButton:
        if (qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            drawPushButton(opt, p, w);
            return;
        }
        break;
    case CE_ShapedFrame:
        if (const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
            // The flat border goes only where the frame would be a sunken edge: a styled panel, a
            // panel of the platform's kind, or a sunken plain panel, each with a non-zero line
            // width. Other frames go to the wrapped style.
            const bool clientEdge = f->lineWidth > 0
                && (f->frameShape == QFrame::StyledPanel || f->frameShape == QFrame::WinPanel
                    || (f->frameShape == QFrame::Panel && (f->state & State_Sunken)));
            if (clientEdge) {
                drawFlatFrame(opt, p, w);
                return;
            }
        }
        break;
    case CE_Header:
        if (qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            drawHeader(opt, p, w);
            return;
        }
        break;
    case CE_HeaderEmptyArea: drawHeaderEmptyArea(opt, p, w); return;
    case CE_TabBarTabShape:
        if (const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            // Vertical (west or east) tabs are left to the wrapped style.
            if (isHorizontalTabShape(t->shape)) {
                drawTabShape(opt, p, w);
                return;
            }
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            if (isHorizontalTabShape(t->shape)) {
                drawTabLabel(opt, p, w);
                return;
            }
        }
        break;
    case CE_SizeGrip:
        // Only a grip inside a status bar gets the dots; a free-standing grip keeps the wrapped
        // look.
        if (w && qobject_cast<const QStatusBar *>(w->parentWidget())) {
            drawSizeGrip(opt, p, w);
            return;
        }
        break;
    case CE_MenuItem:
        // When the widget is a QComboBox, its pop-up rows go straight to the wrapped style.
        if (qobject_cast<const QComboBox *>(w))
            break; // a combo's list rows keep the platform's look
        if (const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            // Scroller, tear-off, margin and empty-area items fall through to the wrapped style.
            if (mi->menuItemType == QStyleOptionMenuItem::Normal
                || mi->menuItemType == QStyleOptionMenuItem::DefaultItem
                || mi->menuItemType == QStyleOptionMenuItem::SubMenu
                || mi->menuItemType == QStyleOptionMenuItem::Separator) {
                drawMenuItem(opt, p, w);
                return;
            }
        }
        break;
    case CE_MenuBarItem:
        if (qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            drawMenuBarItem(opt, p, w);
            return;
        }
        break;
    case CE_ComboBoxLabel:
        if (const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            // Only a focused, enabled combo without an edit gets the highlight. The field is
            // filled with the Highlight brush and the label is drawn by the wrapped style with
            // both text roles set to the highlighted text colour.
            if ((c->state & State_HasFocus) && !c->editable && (c->state & State_Enabled)) {
                // a focused drop-down list shows its text selected, as the
                // platform's own list does under the flat border
                const QRect field = subControlRect(CC_ComboBox, c, SC_ComboBoxEditField, w);
                p->fillRect(field, c->palette.brush(QPalette::Highlight));
                QStyleOptionComboBox sel = *c;
                sel.palette.setColor(QPalette::ButtonText, c->palette.color(QPalette::HighlightedText));
                sel.palette.setColor(QPalette::Text, c->palette.color(QPalette::HighlightedText));
                QProxyStyle::drawControl(ce, &sel, p, w);
                return;
            }
        }
        break;
    case CE_MenuBarEmptyArea:
        // the rest of the bar, right of its last item
        p->fillRect(opt->rect, Qt::white);
        return;
    default: break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TEvXPStylePainter::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                                           const QWidget *w) const
{
    switch (cc) {
    case CC_ComboBox:
        if (qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            drawComboBox(opt, p, w);
            return;
        }
        break;
    case CC_SpinBox:
        if (qstyleoption_cast<const QStyleOptionSpinBox *>(opt)) {
            drawSpinBox(opt, p, w);
            return;
        }
        break;
    case CC_GroupBox:
        if (qstyleoption_cast<const QStyleOptionGroupBox *>(opt)) {
            drawGroupBox(opt, p, w);
            return;
        }
        break;
    case CC_ToolButton:
        // drawSpeedButton returns false for tool buttons with an arrow or a menu, and those go to
        // the wrapped style.
        if (drawSpeedButton(opt, p, w))
            return;
        break;
    default: break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QRect TEvXPStylePainter::subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                                        const QWidget *w) const
{
    if (cc == CC_ComboBox) {
        if (const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            // the drop-down button: the client area less two pixels, as wide
            // as a scroll bar's thumb, at the right
            QRect arrowRect = c->rect.adjusted(2, 2, -2, -2);
            arrowRect.setLeft(arrowRect.right() + 1 - QProxyStyle::pixelMetric(PM_ScrollBarExtent, opt, w));
            switch (sc) {
            case SC_ComboBoxArrow: return visualRect(c->direction, c->rect, arrowRect);
            case SC_ComboBoxEditField:
                // The edit field starts 3 pixels in and stops before the button. In the example
                // its width is 101 - 0 - 4 = 97, so x = 3 to 99. visualRect mirrors both
                // rectangles for right-to-left layouts.
                return visualRect(c->direction, c->rect,
                                  QRect(c->rect.left() + 3, c->rect.top() + 3, arrowRect.left() - c->rect.left() - 4,
                                        c->rect.height() - 6));
            case SC_ComboBoxFrame: return c->rect;
            default: break;
            }
        }
    } else if (cc == CC_GroupBox) {
        if (const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt)) {
            const QFontMetrics &fm = g->fontMetrics;
            const bool checkable = g->subControls & SC_GroupBoxCheckBox;
            // The title starts 8 pixels in, or 8 + 13 + 4 pixels when a check box sits before it.
            const int textLeft = g->rect.left() + 8 + (checkable ? 13 + 4 : 0);
            switch (sc) {
            case SC_GroupBoxCheckBox:
                // The 13x13 box is centred on the title's line height, 8 pixels in from the left.
                return visualRect(g->direction, g->rect,
                                  QRect(g->rect.left() + 8, g->rect.top() + (fm.height() - 13) / 2, 13, 13));
            case SC_GroupBoxLabel:
                if (g->text.isEmpty())
                    return QRect();
                return visualRect(g->direction, g->rect,
                                  QRect(textLeft, g->rect.top(),
                                        fm.boundingRect(QRect(), Qt::TextShowMnemonic, g->text).width() + 1,
                                        fm.height()));
            // The frame starts half a font line down, less a pixel, so the title sits over its top
            // line. A 16-pixel font puts the frame top at top + 7.
            case SC_GroupBoxFrame: return g->rect.adjusted(0, fm.height() / 2 - 1, 0, 0);
            default: break;
            }
        }
    }
    return QProxyStyle::subControlRect(cc, opt, sc, w);
}

// ---- painters -----------------------------------------------------------

// Push button, and the button with a glyph: frame, face gradient, rounded
// outline, state bevel, corners, focus, caption.
void TEvXPStylePainter::drawPushButton(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt);
    const QRect R = b->rect;
    const bool enabled = b->state & State_Enabled;
    const bool hot = enabled && (b->state & State_MouseOver);
    // held down by the mouse while over it, or by the space bar; a toggled
    // button stays down
    const bool held = b->state & State_Sunken;
    // Toggled-on buttons share the pressed face; only one actually held down drops the bevel and
    // shifts its glyph.
    const bool pressedLook = held || (b->state & State_On);
    const bool focused = b->state & State_HasFocus;
    const bool withGlyph = !b->icon.isNull();
    const QColor parent = parentColor(opt, w);

    p->save();
    // The outermost ring takes the parent's colour, so the rounded outline drawn later stands on
    // the surroundings, not on the face.
    frameRect(p, R, parent);
    QRect G = R;
    // The face gradient starts a quarter of the way down, or half-way down when hot. A 24-pixel
    // button starts it at row 6, or at row 12 when hot.
    G.setTop(R.top() + R.height() / 4);
    if (hot && !pressedLook)
        G.setTop(R.top() + R.height() / 2);
    if (pressedLook) {
        p->fillRect(R.adjusted(1, 1, -1, -1), col(clBtnFaceSilver));
        gradient(p, G.adjusted(1, 0, -1, -1), 1, col(clBtnFaceSilver), Qt::white);
    } else {
        p->fillRect(R.adjusted(1, 1, -1, -1), Qt::white);
        gradient(p, G.adjusted(1, 0, -1, -1), 1, col(clBtnFaceLight), col(clBtnFaceSilver));
    }
    roundRect(p, R, 4, col(clBtnBorder), QColor());
    if (!held) {
        const QRect in = R.adjusted(1, 1, -1, -1);
        // a default button shows the focus bevel while the focus is on
        // something that is not a button of its kind
        bool focusOnSameKind = false;
        // Focus on a push button outranks the default button's bevel. For a plain default button
        // any focused push button counts; for one with a glyph only a focused push button that
        // also has an icon counts.
        if (const auto *fw = qobject_cast<const QPushButton *>(QApplication::focusWidget()))
            focusOnSameKind = !withGlyph || !fw->icon().isNull();
        // The hot bevel wins over focus, and focus wins over being the default.
        if (hot)
            doubleBevel(p, in, bevelHot);
        else if (focused)
            doubleBevel(p, in, bevelFocus);
        else if ((b->features & QStyleOptionButton::DefaultButton) && !focusOnSameKind)
            doubleBevel(p, in, bevelFocus);
    }
    roundCorners3(p, R, col(clBtnBorder), parent);
    // The dotted frame sits two pixels inside, just within the bevel, in the caption colour.
    if (focused)
        dottedFocus(p, R.adjusted(2, 2, -2, -2), b->palette.color(QPalette::ButtonText));

    const QColor textColor = enabled ? b->palette.color(QPalette::ButtonText) : col(clBtnGrayText);
    if (withGlyph) {
        // The icon state follows the toggle, so a checkable button can show a different image when
        // on.
        const QPixmap pm = b->icon.pixmap(b->iconSize, pixelRatio(p), enabled ? QIcon::Normal : QIcon::Disabled,
                                          (b->state & State_On) ? QIcon::On : QIcon::Off);
        imageAndText(p, R, pm, true, held, 0, 4, b->text, textColor);
    } else {
        // Text-only buttons draw a single line centred in the area 3 pixels inside, elided at the
        // right.
        const QRect tr = R.adjusted(3, 3, -3, -3);
        p->setPen(textColor);
        p->drawText(tr, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                    b->fontMetrics.elidedText(b->text, Qt::ElideRight, tr.width(), Qt::TextShowMnemonic));
    }
    p->restore();
}

// Flat border of edits, memos, list boxes, tree and list views and grids:
// only where the control has a sunken edge.
void TEvXPStylePainter::drawFlatFrame(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    // The inner ring uses the Base colour of the option's palette, so a changed Base colour (such
    // as a focus colour) reaches the frame as well.
    flatBorder(p, opt->rect, opt->palette.color(QPalette::Base));
    // a list view in report style: a line in the header's face joins the
    // header to the border
    const auto *tree = qobject_cast<const QTreeView *>(w);
    // A visible header gets a one-pixel line in the header face on its left, top and right,
    // joining it to the flat border. The coordinates are counted from the painter's origin.
    if (tree && tree->header() && !tree->header()->isHidden()) {
        const int hh = tree->header()->height(), hw = tree->header()->width();
        const QColor c = col(clGridHeaderFace);
        p->fillRect(1, 1, 1, hh + 1, c);
        p->fillRect(1, 1, hw + 2, 1, c);
        p->fillRect(hw + 2, 1, 1, hh + 1, c);
    }
}

void TEvXPStylePainter::drawHeader(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
    const QHeaderView *hv = qobject_cast<const QHeaderView *>(w);
    const QTableView *grid = gridOf(w);
    const QColor window = sysWindow(opt);
    const QColor face = col(clGridHeaderFace);
    const QColor textColor = opt->state & State_Enabled ? opt->palette.color(QPalette::ButtonText) : sysGrayText(opt);
    p->save();

    // No header view: this cell is the grid's top-left corner, drawn as an empty title cell with
    // its right separator.
    if (!hv) {
        // the grid's corner: the indicator column's title cell, no text
        headerCell(p, opt->rect, QPixmap(), face, false, false, true, false, 0, QString(), 0, window, textColor);
        p->restore();
        return;
    }

    // Rows of a grid's vertical header are drawn as the indicator column, not as title cells.
    if (h->orientation == Qt::Vertical && grid) {
        // the indicator column: a diagonal gradient, lighter on the current
        // row, which also gets an arrow
        const bool current = grid->currentIndex().isValid() && grid->currentIndex().row() == h->section;
        const QColor mid = blend(face, window, 50);
        const QRect r = opt->rect;
        if (current)
            gradient(p, r, 2, window, mid);
        else
            gradient(p, r, 2, mid, face);
        frame3D(p, r, face, col(clGridHeaderBorder));
        QRect textRect = r.adjusted(2, 0, -2, 0);
        if (current) {
            // The arrow gets 10 pixels ending 2 pixels from the right edge, and the row's text is
            // kept left of it.
            const QRect ar(r.right() - 12, r.top(), 10, r.height());
            arrow(p, ar, ArrowRight, 1, col(clArrow));
            textRect.setRight(ar.left() - 1);
        }
        if (!h->text.isEmpty()) {
            p->setPen(textColor);
            p->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                        h->fontMetrics.elidedText(h->text, Qt::ElideRight, textRect.width()));
        }
        p->restore();
        return;
    }

    // a title cell: selected (grid only) when its column is current and the
    // grid does not select whole rows
    bool selected = false;
    // Only horizontal header cells of a grid can be selected; selecting whole rows turns the
    // column highlight off.
    if (grid && h->orientation == Qt::Horizontal)
        selected = grid->currentIndex().isValid() && grid->currentIndex().column() == h->section
            && grid->selectionBehavior() != QAbstractItemView::SelectRows;
    const bool pressed = h->state & State_Sunken;
    // The first section has no left highlight line.
    const bool first =
        h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::OnlyOneSection;
    int alignment = 0;
    // Maps the alignment to headerCell's codes: 1 right, 2 centred, 0 left.
    if (h->textAlignment & Qt::AlignRight)
        alignment = 1;
    else if (h->textAlignment & Qt::AlignHCenter)
        alignment = 2;
    QPixmap image;
    if (!h->icon.isNull()) {
        const int sz = proxy()->pixelMetric(PM_SmallIconSize, opt, w);
        image =
            h->icon.pixmap(QSize(sz, sz), pixelRatio(p), opt->state & State_Enabled ? QIcon::Normal : QIcon::Disabled);
    }
    const QRect r = opt->rect;
    // the sort marker: right of the caption, or left of a right-aligned one
    const bool sorted = h->sortIndicator != QStyleOptionHeader::None;
    QRect mark;
    int reserveLeft = 0, reserveRight = 0;
    // The marker takes 12 pixels at the side away from the text, and 14 pixels are reserved so the
    // caption stays clear of it.
    if (sorted && alignment == 1) {
        mark = QRect(r.left() + 2, r.top(), 12, r.height() - 3);
        reserveLeft = 14;
    } else if (sorted) {
        mark = QRect(r.right() - 2 - 12, r.top(), 12, r.height() - 3);
        reserveRight = 14;
    }
    headerCell(p, r, image, face, selected, pressed, true, !first, alignment, h->text, image.isNull() ? 0 : 1, window,
               textColor, reserveLeft, reserveRight);
    if (sorted) {
        // ascending order points down
        const bool ascending = hv->isSortIndicatorShown() ? hv->sortIndicatorOrder() == Qt::AscendingOrder
                                                          : h->sortIndicator == QStyleOptionHeader::SortDown;
        triangle(p, mark, ascending, sortMarkColor);
    }
    p->restore();
}

void TEvXPStylePainter::drawHeaderEmptyArea(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const QHeaderView *hv = qobject_cast<const QHeaderView *>(w);
    p->save();
    // Below the last row, the vertical header takes the grid's Base colour, or the window colour
    // when it is not in a grid.
    if (hv && hv->orientation() == Qt::Vertical) {
        // below the last row the indicator column takes the grid's colour
        const QTableView *grid = gridOf(w);
        p->fillRect(opt->rect, grid ? grid->palette().color(QPalette::Base) : sysWindow(opt));
    } else {
        // The left highlight continues the last section's edge only when the header has sections.
        const bool columns = hv && hv->count() > 0;
        headerCell(p, opt->rect, QPixmap(), col(clGridHeaderFace), false, false, false, columns, 0, QString(), 0,
                   sysWindow(opt), opt->palette.color(QPalette::ButtonText));
    }
    p->restore();
}

void TEvXPStylePainter::drawTabShape(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt);
    const bool selected = t->state & State_Selected;
    // A disabled tab shows no hover strip.
    const bool hot = (t->state & State_MouseOver) && (t->state & State_Enabled);
    const QWidget *pageControl = w ? w->parentWidget() : nullptr;
    // The colour around the tab bar's parent (the page control), so the tab's outside corners
    // match what the page control stands on.
    const QColor parent = pageControl ? parentColor(opt, pageControl) : parentColor(opt, w);
    const QColor pageColor = col(clPageControlFace);

    // the tab is drawn on a picture four pixels taller than its place, whose
    // lowest rows are left out so that it opens onto the page
    QRect place = t->rect;
    // The selected tab is drawn 2 pixels wider on each side, over its neighbours.
    if (selected)
        place.adjust(-2, 0, 2, 0);
    QImage img(place.width(), place.height() + 4, QImage::Format_RGB32);
    // Pre-filled with the surrounding colour, so the corners left out by roundRect show that
    // colour.
    img.fill(parent);
    {
        QPainter ip(&img);
        const QRect r(0, 0, img.width(), img.height());
        roundRect(&ip, r, 4, col(clPageControlTabBorder), selected ? pageColor : col(clBtnFaceLight));
        if (!selected)
            doubleBevel(&ip, r.adjusted(1, 1, -1, -1), bevelTab);
        if (selected || hot) {
            const QRect strip(0, 0, r.width(), 3);
            ip.fillRect(strip, hotStrip);
            frame3D(&ip, strip, hotStripDark, hotStripLight);
            // On a selected or hot tab the corners blend the dark strip colour into the page face.
            roundCorners3(&ip, r, hotStripDark, pageColor);
        } else {
            roundCorners3(&ip, r, col(clPageControlTabBorder), parent);
        }
    }
    // the active tab covers the page's outline below it; the others stop
    // one pixel short of it
    const int rows = selected ? place.height() : place.height() - 1;
    QImage shown = img.copy(0, 0, img.width(), rows);
    // South tabs are flipped so the strip lands at the bottom. Unselected ones move down a pixel,
    // so the gap they leave faces the page above them.
    if (isSouthTabShape(t->shape)) {
        shown = shown.mirrored(false, true);
        p->drawImage(place.left(), selected ? place.top() : place.top() + 1, shown);
    } else {
        p->drawImage(place.left(), place.top(), shown);
    }
}

void TEvXPStylePainter::drawTabLabel(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt);
    const bool enabled = t->state & State_Enabled;
    QPixmap pm;
    if (!t->icon.isNull())
        pm = t->icon.pixmap(t->iconSize, pixelRatio(p), enabled ? QIcon::Normal : QIcon::Disabled);
    p->save();
    const QColor textColor = enabled ? t->palette.color(QPalette::WindowText) : sysGrayText(opt);
    imageAndText(p, t->rect, pm, true, false, 0, 4, t->text, textColor);
    // The dotted frame, 3 pixels inside, shows only on the selected tab when the tab bar has the
    // focus.
    if ((t->state & State_Selected) && (t->state & State_HasFocus))
        dottedFocus(p, t->rect.adjusted(3, 3, -3, -3), t->palette.color(QPalette::WindowText));
    p->restore();
    Q_UNUSED(w);
}

// The status bar: three frames fading into the bar's colour along its top
// and bottom.
void TEvXPStylePainter::drawStatusBar(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const QColor bar = w ? w->palette().color(w->backgroundRole()) : opt->palette.color(QPalette::Window);
    const QRect r = opt->rect;
    p->save();
    p->setClipRect(r);
    p->fillRect(r, bar);
    const int W = r.width(), H = r.height();
    // Blend levels towards the bar colour: the outermost frame is the plain border colour, and the
    // inner two fade by 38 and 76 percent.
    const int levels[3] = {0, 38, 76};
    for (int k = 0; k < 3; ++k) {
        // Each frame reaches 3 - k pixels past both sides and its bottom edge sits one row lower
        // each step out. With the clip, only the top and bottom lines land inside. For k = 0 the
        // bottom line falls just below the bar, so only its top shows.
        const QRect f(QPoint(r.left() - 3 + k, r.top() + k), QPoint(r.left() + W + 3 - k - 1, r.top() + H + 1 - k - 1));
        frameRect(p, f, blend(col(clStatusBarBorder), bar, levels[k]));
    }
    p->restore();
}

// After each panel but the last: a two-pixel 3-D separator.
void TEvXPStylePainter::drawStatusBarItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const QWidget *barWidget = w ? w->parentWidget() : nullptr;
    if (!barWidget)
        return;
    const QRect geo = w->geometry();
    bool last = true;
    for (const QObject *o : barWidget->children()) {
        const auto *other = qobject_cast<const QWidget *>(o);
        // Hidden panels, windows, the grip and the panel itself do not count when deciding whether
        // any panel lies further right.
        if (!other || other == w || other->isWindow() || !other->isVisible() || qobject_cast<const QSizeGrip *>(other))
            continue;
        // A panel is last when no other counted panel starts right of its right edge.
        if (other->geometry().left() > geo.right())
            last = false;
    }
    if (last)
        return; // the last panel has no separator
    const QColor bar = barWidget->palette().color(barWidget->backgroundRole());
    const int x = opt->rect.right() - 1;
    const int H = barWidget->height();
    p->save();
    // A 4-pixel strip is cleared in the bar colour, and a two-pixel frame3D inside it puts the
    // blended shade on its left column and the window colour on its right column.
    p->fillRect(QRect(QPoint(x - 1, 3), QPoint(x + 2, H - 3)), bar);
    frame3D(p, QRect(QPoint(x, 4), QPoint(x + 1, H - 4)), blend(col(clStatusBarBorder), bar, 50), sysWindow(opt));
    p->restore();
}

// The grip of a status bar in a resizable window: six dots in a triangle.
void TEvXPStylePainter::drawSizeGrip(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const QWidget *barWidget = w->parentWidget();
    const QColor bar = barWidget->palette().color(barWidget->backgroundRole());
    p->save();
    p->fillRect(opt->rect, bar);
    // dot positions are counted from the bar's own corner
    const QPoint off = w->pos();
    const int W = barWidget->width(), H = barWidget->height();
    const QColor shade = blend(col(clStatusBarBorder), bar, 50);
    for (int r = 3; r >= 1; --r) {
        for (int c = 1; c <= r; ++c) {
            // Rows r = 3, 2, 1 hold 3, 2 and 1 dots, six in all. For a 200x22 bar with the grip at
            // (184, 4), r = 3 and c = 1 give the dot at x = 200 - 4 + 1 - 184 = 13, y = 22 + 12 -
            // 15 - 4 = 15.
            const int x = W - 4 * c + 1 - off.x(), y = H + 4 * r - 15 - off.y();
            p->fillRect(x, y, 2, 2, sysWindow(opt));
            // The window-coloured 2x2 dot is painted first; the shade, one pixel up and left,
            // overlaps it and leaves a highlight at the bottom right.
            p->fillRect(x - 1, y - 1, 2, 2, shade);
        }
    }
    p->restore();
}

void TEvXPStylePainter::drawMenuItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    const QRect R = mi->rect;
    const bool enabled = mi->state & State_Enabled;
    // A separator never takes the selected look, even when its state says selected.
    const bool selected = (mi->state & State_Selected) && mi->menuItemType != QStyleOptionMenuItem::Separator;
    const QColor window = sysWindow(opt);
    const QRect imageCol(R.left(), R.top(), 24, R.height());
    const QRect textRect(R.left() + 24, R.top(), R.width() - 24, R.height());
    p->save();
    p->fillRect(R, window);
    // The image column fades across from the window colour to menuImageColumn. A selected item's
    // frame and fill cover it.
    gradient(p, imageCol, 3, window, menuImageColumn);
    if (selected) {
        frameRect(p, R, menuFrame);
        p->fillRect(R.adjusted(1, 1, -1, -1), menuSelected);
    }
    if (mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked) {
        // The box sits 3 pixels inside the image column. The 12x10 tick area is centred in it and
        // lifted a pixel.
        const QRect box = imageCol.adjusted(3, 3, -3, -3);
        frameRect(p, box, menuFrame);
        p->fillRect(box.adjusted(1, 1, -1, -1), selected ? menuCheckSelected : menuCheck);
        checkMark(p, QRect(box.left() + (box.width() - 12) / 2, box.top() + (box.height() - 10) / 2 - 1, 12, 10),
                  Qt::black);
    }
    // The icon is drawn after the check box, over it, when an item has both.
    if (!mi->icon.isNull())
        menuIcon(proxy(), mi, p, w, imageCol);
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = textRect.top() + textRect.height() / 2;
        // The separator line starts 6 pixels into the text area and runs on its middle row to the
        // right edge.
        p->fillRect(QRect(QPoint(textRect.left() + 6, y), QPoint(textRect.right(), y)), menuSeparator);
        p->restore();
        return;
    }
    QFont f = p->font();
    if (mi->menuItemType == QStyleOptionMenuItem::DefaultItem)
        f.setBold(true);
    p->setFont(f);
    p->setPen(enabled ? sysMenuText(opt) : sysGrayText(opt));
    QString caption = mi->text, shortcut;
    // The text after a tab character is the shortcut, drawn right-aligned in the same rectangle;
    // the text before it is the caption.
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption = caption.left(tab);
    }
    // Caption and shortcut keep 6 pixels from each end of the text area.
    const QRect tr = textRect.adjusted(6, 0, -6, 0);
    p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    if (!shortcut.isEmpty())
        p->drawText(tr, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // the sub-menu arrow is the platform's own
        QStyleOptionMenuItem a = *mi;
        // The wrapped style's right arrow, 12 pixels wide and 2 pixels in from the right edge, in
        // the same pen colour as the caption.
        a.rect = QRect(R.right() - 14, R.top(), 12, R.height());
        a.palette.setColor(QPalette::ButtonText, p->pen().color());
        a.palette.setColor(QPalette::WindowText, p->pen().color());
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &a, p, w);
    }
    p->restore();
}

void TEvXPStylePainter::drawMenuBarItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    const QRect R = mi->rect;
    const bool enabled = mi->state & State_Enabled;
    const QColor window = sysWindow(opt);
    // The 24-pixel image column is reserved only when the item has an icon.
    const int imageWidth = mi->icon.isNull() ? 0 : 24;
    const QRect textRect(R.left() + imageWidth, R.top(), R.width() - imageWidth, R.height());
    p->save();
    p->fillRect(R, window);
    // An open item (Sunken) fades to the image-column colour; a hot one (Selected) fades to the
    // menu bar hot colour. Both start 25 percent of the way from the window colour.
    const bool open = mi->state & State_Sunken;
    const bool hotLit = mi->state & State_Selected;
    if (open || hotLit) {
        const QColor to = open ? menuImageColumn : menuBarHot;
        frameRect(p, R, menuFrame);
        gradient(p, R.adjusted(1, 1, -1, -1), 1, blend(window, to, 25), to);
    }
    if (!mi->icon.isNull())
        menuIcon(proxy(), mi, p, w, QRect(R.left(), R.top(), 24, R.height()));
    p->setPen(enabled ? sysMenuText(opt) : sysGrayText(opt));
    // centred: the bar keeps the platform's item size, which leaves no room
    // for the six-pixel margins of the pop-up items
    p->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, mi->text);
    p->restore();
}

void TEvXPStylePainter::drawComboBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    const auto *c = qstyleoption_cast<const QStyleOptionComboBox *>(opt);
    const bool enabled = c->state & State_Enabled;
    p->save();
    // Clears the whole combo to Base before the border and button, since the wrapped style does
    // not paint this frame.
    p->fillRect(c->rect, c->palette.brush(QPalette::Base));
    if (c->frame)
        flatBorder(p, c->rect, c->palette.color(QPalette::Base));
    if (c->subControls & SC_ComboBoxArrow) {
        const QRect ar = subControlRect(CC_ComboBox, c, SC_ComboBoxArrow, w);
        const bool comboHot = enabled && (c->state & State_MouseOver);
        // Editable combos look hot only while the mouse is over the button; one without an edit is
        // hot anywhere under the mouse.
        const bool hot = comboHot && ((c->activeSubControls & SC_ComboBoxArrow) || !c->editable);
        // State_On counts as pressed, so the button stays down while the list is open.
        const bool pressed = enabled && (c->state & (State_Sunken | State_On));
        arrowButton(p, ar, enabled, ArrowDown, 1, pressed, hot, sysWindow(opt));
    }
    p->restore();
}

// The up-down part of a spin box: two arrow buttons beside the edit.
void TEvXPStylePainter::drawSpinBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    const auto *s = qstyleoption_cast<const QStyleOptionSpinBox *>(opt);
    const bool enabled = s->state & State_Enabled;
    p->save();
    p->fillRect(s->rect, s->palette.brush(QPalette::Base));
    if (s->frame)
        flatBorder(p, s->rect, s->palette.color(QPalette::Base));
    if (s->buttonSymbols != QAbstractSpinBox::NoButtons) {
        // Rectangles come from the wrapped style, since subControlRect here changes only combo
        // boxes and group boxes.
        const QRect up = subControlRect(CC_SpinBox, s, SC_SpinBoxUp, w);
        const QRect down = subControlRect(CC_SpinBox, s, SC_SpinBoxDown, w);
        QRect ud = up.united(down);
        frameRect(p, ud, sysWindow(opt));
        ud.adjust(1, 1, -1, -1);
        const QRect upHalf(ud.left(), ud.top(), ud.width(), ud.height() / 2);
        // On an odd height the lower half gets the extra pixel: a height of 17 gives 8 up and 9
        // down.
        const QRect downHalf(ud.left(), upHalf.bottom() + 1, ud.width(), ud.height() - upHalf.height());
        const bool hot = enabled && (s->state & State_MouseOver);
        const bool sunken = s->state & State_Sunken;
        // Each half is pressed or hot only while it is the active sub-control.
        arrowButton(p, upHalf, enabled, ArrowUp, 0, sunken && (s->activeSubControls & SC_SpinBoxUp),
                    hot && (s->activeSubControls & SC_SpinBoxUp), sysWindow(opt));
        arrowButton(p, downHalf, enabled, ArrowDown, 0, sunken && (s->activeSubControls & SC_SpinBoxDown),
                    hot && (s->activeSubControls & SC_SpinBoxDown), sysWindow(opt));
    }
    p->restore();
}

void TEvXPStylePainter::drawGroupBox(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    const auto *g = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
    const QColor own = g->palette.color(QPalette::Window);
    p->save();
    const QRect frame = subControlRect(CC_GroupBox, g, SC_GroupBoxFrame, w);
    if (g->subControls & SC_GroupBoxFrame) {
        // Two rings in the box's own colour clear the wrapped frame. The rounded outline at corner
        // size 6 goes on the inner ring.
        frameRect(p, frame, own);
        frameRect(p, frame.adjusted(1, 1, -1, -1), own);
        roundRect(p, frame.adjusted(1, 1, -1, -1), 6, col(clGroupBoxBorder), QColor());
    }
    if (g->subControls & SC_GroupBoxCheckBox) {
        QStyleOptionButton box;
        // Copies the shared option fields (state, palette, direction, rect) before the rectangle
        // and states are set for the box.
        box.QStyleOption::operator=(*g);
        box.rect = subControlRect(CC_GroupBox, g, SC_GroupBoxCheckBox, w);
        // Hover and press reach the box only when the check box itself is the active sub-control.
        box.state &= ~(State_Sunken | State_MouseOver);
        if (g->activeSubControls & SC_GroupBoxCheckBox)
            box.state |= g->state & (State_Sunken | State_MouseOver);
        // The area behind the box is cleared 1 pixel to the left and 4 to the right, breaking the
        // frame line around it.
        p->fillRect(box.rect.adjusted(-1, 0, 4, 0), own);
        drawCheckBox(&box, p);
    }
    if ((g->subControls & SC_GroupBoxLabel) && !g->text.isEmpty()) {
        const QRect tr = subControlRect(CC_GroupBox, g, SC_GroupBoxLabel, w);
        // The title's own rectangle is cleared too, so the frame line stops under the text.
        p->fillRect(tr, own);
        // a group box that takes its font from its parent shows its title in
        // the title colour
        const bool parentFont = !w || !w->testAttribute(Qt::WA_SetFont);
        p->setPen(parentFont ? col(clGroupBoxTitle) : g->palette.color(QPalette::WindowText));
        p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, g->text);
    }
    p->restore();
}

// A plain tool button is a speed button; those with an arrow or a menu keep
// the wrapped style's look.
bool TEvXPStylePainter::drawSpeedButton(const QStyleOptionComplex *opt, QPainter *p, const QWidget *w) const
{
    const auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
    if (!t || t->arrowType != Qt::NoArrow
        || (t->features
            & (QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu
               | QStyleOptionToolButton::MenuButtonPopup)))
        return false;
    const bool enabled = t->state & State_Enabled;
    const bool hot = enabled && (t->state & State_MouseOver);
    const bool pressed = t->state & State_Sunken;
    const bool down = t->state & State_On;
    // AutoRaise makes the button flat.
    const bool flat = t->state & State_AutoRaise;
    int layout = 0;
    QPixmap glyph;
    // Text-only buttons show no glyph even when they have an icon.
    if (t->toolButtonStyle != Qt::ToolButtonTextOnly && !t->icon.isNull())
        glyph = t->icon.pixmap(t->iconSize, pixelRatio(p), enabled ? QIcon::Normal : QIcon::Disabled,
                               down ? QIcon::On : QIcon::Off);
    QString text;
    // An icon-only button with no icon shows its text instead, so it is not left blank.
    if (t->toolButtonStyle != Qt::ToolButtonIconOnly || t->icon.isNull())
        text = t->text;
    // Text under the icon maps to imageAndText's layout 2; all other styles put the glyph left of
    // the text.
    if (t->toolButtonStyle == Qt::ToolButtonTextUnderIcon)
        layout = 2;
    p->save();
    p->setFont(t->font);
    buttonFace(p, t->rect, text, true, hot, pressed, down, enabled, flat, 4, parentColor(opt, w), layout, glyph,
               t->palette.color(QPalette::ButtonText));
    p->restore();
    return true;
}

void TEvXPStylePainter::drawCheckBox(const QStyleOption *opt, QPainter *p) const
{
    const bool enabled = opt->state & State_Enabled;
    const bool hot = enabled && (opt->state & State_MouseOver);
    const bool pressed = opt->state & State_Sunken;
    // A 13x13 box centred in the indicator rectangle, the size pixelMetric reports.
    const QRect box(opt->rect.left() + (opt->rect.width() - 13) / 2, opt->rect.top() + (opt->rect.height() - 13) / 2,
                    13, 13);
    p->save();
    // Disabled boxes take the window colour, pressed ones the shadow face and the rest the light
    // face.
    QColor fill = !enabled ? sysWindow(opt) : pressed ? col(clBtnFaceShadow) : col(clBtnFaceLight);
    p->fillRect(box, fill);
    frameRect(p, box, enabled ? col(clCheckBorder) : sysBtnShadow(opt));
    if (enabled) {
        if (hot)
            doubleBevel(p, box.adjusted(1, 1, -1, -1), bevelHot);
        else if (!pressed)
            doubleBevel(p, box.adjusted(1, 1, -1, -1), bevelCheck);
    }
    // The half-checked state shows a 7x7 square, 3 pixels inside the box, instead of a tick. It is
    // in the clCheckMark colour when hot and in the greyed one otherwise.
    if (opt->state & State_NoChange)
        p->fillRect(box.adjusted(3, 3, -3, -3), hot ? col(clCheckMark) : col(clCheckMarkGrayed));
    else if (opt->state & State_On)
        checkMark(p, box, enabled ? fixedCheckMark : sysBtnShadow(opt));
    p->restore();
}

// Radio buttons follow the check box: the same fills and border on a round
// box, a hot ring under the mouse and a dot when chosen.
void TEvXPStylePainter::drawRadioButton(const QStyleOption *opt, QPainter *p) const
{
    const bool enabled = opt->state & State_Enabled;
    const bool hot = enabled && (opt->state & State_MouseOver);
    const bool pressed = opt->state & State_Sunken;
    // Half-pixel offsets put the one-pixel antialiased pen on pixel centres. A 12-pixel ellipse
    // then spans 13 pixels.
    const QRectF box(opt->rect.left() + (opt->rect.width() - 13) / 2 + 0.5,
                     opt->rect.top() + (opt->rect.height() - 13) / 2 + 0.5, 12, 12);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(enabled ? col(clCheckBorder) : sysBtnShadow(opt), 1));
    p->setBrush(!enabled ? sysWindow(opt) : pressed ? col(clBtnFaceShadow) : col(clBtnFaceLight));
    p->drawEllipse(box);
    if (hot) {
        // The hot ring, 1.5 pixels inside the outline, uses the inner bottom-right colour of the
        // hot bevel.
        p->setPen(QPen(QColor(bevelHot[3]), 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(box.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    if (opt->state & State_On) {
        p->setPen(Qt::NoPen);
        p->setBrush(enabled ? col(clCheckMark) : sysBtnShadow(opt));
        // A dot of radius 2.5 at the centre, in clCheckMark when enabled.
        p->drawEllipse(box.center(), 2.5, 2.5);
    }
    p->restore();
}
