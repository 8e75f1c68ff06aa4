/*
 * Turns a picture name and a colour into pixels. The name selects an SVG fragment from a constant
 * table, the fragment is coloured and wrapped in an svg element, and the result is rendered into a
 * pixmap kept in a cache for later calls. Painting into a rectangle takes the same path, with the
 * size read from the rectangle and the pixel ratio from the painter's device. An unknown name is
 * not an error: the lookup answers false, the pixmap comes back empty and painting leaves the
 * target as it was. The cache is changed without a lock, so calls belong on the GUI thread, like
 * other QPixmap work.
 */
#include "widgets/Glyphs.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace vesmor::Glyphs {

namespace {

// Outlines on a 24-unit grid; "C" is replaced by the colour. Strokes are round and 1.7 wide
// unless a path says otherwise.
const QHash<QString, QString>& sources()
{
    // Filled on the first call. The wrapping svg element sets no fill, so a shape stays hollow
    // unless it has fill="C". An inherited stroke widens a filled shape by half its width: the
    // slider knobs of radius 2.2 reach 2.2 + 0.85 = 3.05, while the ellipsis dots switch the
    // stroke off and stay at 1.9. The marks inside the filled badges are fixed white, whatever the
    // colour asked for. Adjacent raw strings join with nothing between them, and a closing
    // parenthesis followed by a double quote would end a raw string early, so a body cannot hold
    // an attribute value that ends in a parenthesis. Names must be unique, since the hash keeps
    // one body per key.
    static const QHash<QString, QString> table = {
        {QStringLiteral("house"),
            QStringLiteral(R"(<path d="M3.5 11.5 L12 4 L20.5 11.5"/><path d="M6 9.8 V20 H18 V9.8"/>)"
                           R"(<path d="M10 20 V14.5 H14 V20"/>)")},
        {QStringLiteral("list.bullet.rectangle"),
            QStringLiteral(
                R"(<rect x="3" y="4.5" width="18" height="15" rx="3"/>)"
                R"(<path d="M10.5 9 H17 M10.5 12 H17 M10.5 15 H17"/>)"
                R"(<circle cx="7.3" cy="9" r="0.6" fill="C"/><circle cx="7.3" cy="12" r="0.6" fill="C"/>)"
                R"(<circle cx="7.3" cy="15" r="0.6" fill="C"/>)")},
        {QStringLiteral("chart.pie"),
            QStringLiteral(R"(<path d="M10.8 4.6 A7.9 7.9 0 1 0 19.4 13.2 H10.8 Z"/>)"
                           R"(<path d="M13.6 2.6 A7.9 7.9 0 0 1 21.4 10.4 H13.6 Z" fill="C"/>)")},
        {QStringLiteral("calendar"),
            QStringLiteral(
                R"(<rect x="3.5" y="5" width="17" height="15" rx="2.5"/><path d="M3.5 9.5 H20.5"/>)"
                R"(<path d="M8 3 V6.5 M16 3 V6.5"/><path d="M7.5 13 H9 M11.25 13 H12.75 M15 13 H16.5)"
                R"( M7.5 16.5 H9 M11.25 16.5 H12.75"/>)")},
        {QStringLiteral("calendar.badge.clock"),
            QStringLiteral(R"(<path d="M11 20 H6 A2.5 2.5 0 0 1 3.5 17.5 V7.5 A2.5 2.5 0 0 1 6 5 H18)"
                           R"( A2.5 2.5 0 0 1 20.5 7.5 V11"/><path d="M3.5 9.5 H20.5"/>)"
                           R"(<path d="M8 3 V6.5 M16 3 V6.5"/><circle cx="17" cy="17" r="4.5"/>)"
                           R"(<path d="M17 14.8 V17 L18.6 18.2"/>)")},
        {QStringLiteral("chart.line.uptrend.xyaxis"),
            QStringLiteral(R"(<path d="M4 4 V20 H20.5"/><path d="M7.5 15.5 L11 11.5 L14 14 L19.5 7.5"/>)")},
        {QStringLiteral("chart.xyaxis.line"),
            QStringLiteral(R"(<path d="M4 4 V20 H20.5"/><path d="M7 16 C10 16 10.5 9 13.5 9 S17 12.5 20 8"/>)")},
        {QStringLiteral("chart.bar"),
            QStringLiteral(
                R"(<path d="M3.5 20.5 H20.5"/><rect x="5" y="12" width="3.4" height="6" rx="0.8"/>)"
                R"(<rect x="10.3" y="5" width="3.4" height="13" rx="0.8"/>)"
                R"(<rect x="15.6" y="9" width="3.4" height="9" rx="0.8"/>)")},
        {QStringLiteral("slider.horizontal.3"),
            QStringLiteral(
                R"(<path d="M3.5 7 H20.5 M3.5 12 H20.5 M3.5 17 H20.5"/>)"
                R"(<circle cx="9" cy="7" r="2.2" fill="C"/><circle cx="15.5" cy="12" r="2.2" fill="C"/>)"
                R"(<circle cx="7" cy="17" r="2.2" fill="C"/>)")},
        {QStringLiteral("doc.text.magnifyingglass"),
            QStringLiteral(
                R"(<path d="M11 20.5 H7 A2 2 0 0 1 5 18.5 V5.5 A2 2 0 0 1 7 3.5 H13.5 L18.5 8.5 V11"/>)"
                R"(<path d="M13.5 3.5 V8.5 H18.5"/><path d="M8 11 H12 M8 14 H10.5"/>)"
                R"(<circle cx="15.5" cy="15.5" r="3.2"/><path d="M17.8 17.8 L20.8 20.8"/>)")},
        {QStringLiteral("magnifyingglass"),
            QStringLiteral(R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15 L20.5 20.5"/>)")},
        {QStringLiteral("plus.forwardslash.minus"),
            QStringLiteral(R"(<path d="M3.5 7.5 H10.5 M7 4 V11"/><path d="M18.5 4 L5.5 20"/><path d="M13.5 16.5 H20.5"/>)")},
        {QStringLiteral("house.and.flag"),
            QStringLiteral(R"(<path d="M2.5 13 L9.5 7 L16.5 13"/><path d="M4.5 11.5 V20.5 H14.5 V11.5"/>)"
                           R"(<path d="M8 20.5 V16 H11 V20.5"/><path d="M18.5 11 V3"/>)"
                           R"(<path d="M18.5 3.3 H22 L21 5 L22 6.7 H18.5" fill="C"/>)")},
        {QStringLiteral("lightbulb"),
            QStringLiteral(
                R"(<path d="M9.2 16 V15 C9.2 14 8.7 13.3 8 12.6 A5.6 5.6 0 1 1 16 12.6)"
                R"( C15.3 13.3 14.8 14 14.8 15 V16 Z"/><path d="M9.4 18.5 H14.6 M10.3 21 H13.7"/>)")},
        {QStringLiteral("checkmark.seal"),
            QStringLiteral(R"(<path d="M12 2.8 L14.2 4.6 L17 4.3 L17.8 7 L20.3 8.4 L19.4 11.1 L20.6 13.7)"
                           R"( L18.3 15.3 L18 18.1 L15.2 18.6 L13.6 21 L11 19.8 L8.4 21 L6.8 18.6 L4 18.1)"
                           R"( L3.7 15.3 L1.4 13.7 L2.6 11.1 L1.7 8.4 L4.2 7 L5 4.3 L7.8 4.6 Z"/>)"
                           R"(<path d="M8 12 L10.6 14.6 L16 9.2"/>)")},
        {QStringLiteral("ellipsis"),
            QStringLiteral(R"(<circle cx="5.5" cy="12" r="1.9" fill="C" stroke="none"/>)"
                           R"(<circle cx="12" cy="12" r="1.9" fill="C" stroke="none"/>)"
                           R"(<circle cx="18.5" cy="12" r="1.9" fill="C" stroke="none"/>)")},
        {QStringLiteral("plus"),
            QStringLiteral(R"(<path stroke-width="2.3" d="M12 4.5 V19.5 M4.5 12 H19.5"/>)")},
        {QStringLiteral("chevron.backward"),
            QStringLiteral(R"(<path stroke-width="2.6" d="M15 4.5 L7.5 12 L15 19.5"/>)")},
        {QStringLiteral("chevron.right"),
            QStringLiteral(R"(<path stroke-width="2.6" d="M9 4.5 L16.5 12 L9 19.5"/>)")},
        {QStringLiteral("chevron.down"),
            QStringLiteral(R"(<path stroke-width="2.6" d="M4.5 9 L12 16.5 L19.5 9"/>)")},
        {QStringLiteral("doc.text"),
            QStringLiteral(R"(<path d="M6 2.8 H14 L19 7.8 V21.2 H6 Z M14 2.8 V7.8 H19"/>)"
                           R"(<path d="M8.8 12 H16.2 M8.8 15 H16.2 M8.8 18 H13.5"/>)")},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"),
            QStringLiteral(R"(<path d="M4 4 L10 10 M4 4 H9 M4 4 V9 M20 20 L14 14 M20 20 H15 M20 20 V15"/>)")},
        {QStringLiteral("minus.circle"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/><path d="M7.5 12 H16.5"/>)")},
        {QStringLiteral("dollarsign.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.6" stroke-width="1.4"/>)"
                R"(<path stroke-width="1.5" d="M15.2 8.6 C14.6 7.5 13.4 6.9 12 6.9 C10.1 6.9 8.8 7.9 8.8 9.3)"
                R"( C8.8 12.7 15.4 11.2 15.4 14.7 C15.4 16.2 14 17.2 12 17.2 C10.5 17.2 9.2 16.5 8.6 15.3"/>)"
                R"(<path stroke-width="1.5" d="M12 5 V6.9 M12 17.2 V19"/>)")},
        {QStringLiteral("checkmark.circle.fill"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                R"(<path stroke="#ffffff" stroke-width="2.3" d="M7.3 12.3 L10.5 15.4 L16.7 8.8"/>)")},
        {QStringLiteral("exclamationmark.triangle.fill"),
            QStringLiteral(R"(<path fill="C" stroke="C" stroke-width="2" d="M12 3 L21.5 20 H2.5 Z"/>)"
                           R"(<path stroke="#ffffff" stroke-width="2.2" d="M12 9 V13.8"/>)"
                           R"(<circle cx="12" cy="17" r="1.25" fill="#ffffff" stroke="none"/>)")},
        {QStringLiteral("exclamationmark.circle"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/><path stroke-width="2" d="M12 7 V13"/>)"
                           R"(<circle cx="12" cy="16.6" r="1.2" fill="C" stroke="none"/>)")},
        {QStringLiteral("arrow.up.arrow.down.circle"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/>)"
                           R"(<path stroke-width="1.7" d="M9 16.5 V7.5 M6.7 9.8 L9 7.5 L11.3 9.8"/>)"
                           R"(<path stroke-width="1.7" d="M15 7.5 V16.5 M12.7 14.2 L15 16.5 L17.3 14.2"/>)")},
        {QStringLiteral("doc.on.doc"),
            QStringLiteral(R"(<path d="M8.5 7 V4.5 C8.5 3.9 8.9 3.5 9.5 3.5 H18.5 C19.1 3.5 19.5 3.9 19.5 4.5 V16 )"
                           R"(C19.5 16.6 19.1 17 18.5 17 H15.5"/>)"
                           R"(<rect x="4.5" y="7" width="11" height="13.5" rx="1"/>)")},
        {QStringLiteral("arrow.right.circle.fill"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                R"(<path stroke="#ffffff" stroke-width="2.1" d="M7 12 H16.5 M12.8 7.8 L17 12 L12.8 16.2"/>)")},
        {QStringLiteral("checkmark"),
            QStringLiteral(R"(<path stroke-width="2.4" d="M4.5 12.5 L9.5 17.5 L19.5 6.5"/>)")},
        {QStringLiteral("checkmark.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.3"/><path stroke-width="1.9" d="M7.6 12.3 L10.6 15.2 L16.4 9"/>)")},
        {QStringLiteral("gearshape"),
            QStringLiteral(
                R"(<path d="M10.3 2.8 H13.7 L14.3 5.4 L16.3 6.5 L18.8 5.6 L20.5 8.5 L18.5 10.3 V12.7)"
                R"( L20.5 14.5 L18.8 17.4 L16.3 16.5 L14.3 17.6 L13.7 20.2 H10.3 L9.7 17.6 L7.7 16.5)"
                R"( L5.2 17.4 L3.5 14.5 L5.5 12.7 V10.3 L3.5 8.5 L5.2 5.6 L7.7 6.5 L9.7 5.4 Z"/>)"
                R"(<circle cx="12" cy="11.5" r="3.2"/>)")},
        // Marks of the bank import review and its category chooser.
        {QStringLiteral("chevron.up.chevron.down"),
            QStringLiteral(
                R"(<path stroke-width="2.2" d="M7.5 9.5 L12 5 L16.5 9.5 M7.5 14.5 L12 19 L16.5 14.5"/>)")},
        {QStringLiteral("sparkles"),
            QStringLiteral(
                R"(<path fill="C" stroke-width="1.2" d="M10 3.5 L11.6 8.4 L16.5 10 L11.6 11.6 L10 16.5)"
                R"( L8.4 11.6 L3.5 10 L8.4 8.4 Z"/>)"
                R"(<path fill="C" stroke-width="1" d="M17.5 13.5 L18.4 16.1 L21 17 L18.4 17.9 L17.5 20.5)"
                R"( L16.6 17.9 L14 17 L16.6 16.1 Z"/>)")},
        {QStringLiteral("questionmark.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.3"/>)"
                R"(<path stroke-width="1.9" d="M9.4 9.4 C9.4 7.9 10.6 6.9 12 6.9 C13.5 6.9 14.6 7.9 14.6 9.3)"
                R"( C14.6 11.3 12 11.4 12 13.6"/><circle cx="12" cy="16.9" r="1.2" fill="C" stroke="none"/>)")},
        {QStringLiteral("link"),
            QStringLiteral(
                R"(<path stroke-width="1.9" d="M10.5 13.5 L13.5 10.5"/>)"
                R"(<path stroke-width="1.9" d="M11.2 7.6 L12.9 5.9 A3.6 3.6 0 0 1 18.1 11.1 L16.4 12.8"/>)"
                R"(<path stroke-width="1.9" d="M12.8 16.4 L11.1 18.1 A3.6 3.6 0 0 1 5.9 12.9 L7.6 11.2"/>)")},
        {QStringLiteral("plus.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.3"/><path stroke-width="1.9" d="M12 7.5 V16.5 M7.5 12 H16.5"/>)")},
        {QStringLiteral("paintpalette"),
            QStringLiteral(
                R"(<path d="M12 3 C6.8 3 3 6.8 3 11.6 C3 16.6 7 20.5 11.4 20.5 C13 20.5 13.6 19.6 13.2 18.4)"
                R"( C12.7 17 13.5 15.8 15 15.8 H17 C19.3 15.8 21 14.1 21 11.6 C21 6.8 17 3 12 3 Z"/>)"
                R"(<circle cx="7.6" cy="11.6" r="1.3" fill="C" stroke="none"/>)"
                R"(<circle cx="10" cy="7.4" r="1.3" fill="C" stroke="none"/>)"
                R"(<circle cx="14.6" cy="7.4" r="1.3" fill="C" stroke="none"/>)"
                R"(<circle cx="17.3" cy="11" r="1.3" fill="C" stroke="none"/>)")},
        // The budget page's cards, tiles and statuses.
        {QStringLiteral("chevron.left"),
            QStringLiteral(R"(<path stroke-width="2.6" d="M15 4.5 L7.5 12 L15 19.5"/>)")},
        {QStringLiteral("chevron.down.circle"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/><path stroke-width="2" d="M7.8 10.2 L12 14.4 L16.2 10.2"/>)")},
        {QStringLiteral("ellipsis.circle"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/>)"
                           R"(<circle cx="7.6" cy="12" r="1.35" fill="C" stroke="none"/>)"
                           R"(<circle cx="12" cy="12" r="1.35" fill="C" stroke="none"/>)"
                           R"(<circle cx="16.4" cy="12" r="1.35" fill="C" stroke="none"/>)")},
        {QStringLiteral("chart.bar.fill"),
            QStringLiteral(
                R"(<rect x="4" y="12" width="4" height="8" rx="1" fill="C"/>)"
                R"(<rect x="10" y="4" width="4" height="16" rx="1" fill="C"/>)"
                R"(<rect x="16" y="8" width="4" height="12" rx="1" fill="C"/>)")},
        {QStringLiteral("chart.bar.xaxis"),
            QStringLiteral(
                R"(<path d="M3.5 20.5 H20.5"/><rect x="5" y="11" width="3.2" height="6.5" rx="0.8"/>)"
                R"(<rect x="10.4" y="5" width="3.2" height="12.5" rx="0.8"/>)"
                R"(<rect x="15.8" y="8.5" width="3.2" height="9" rx="0.8"/>)")},
        {QStringLiteral("bell"),
            QStringLiteral(R"(<path d="M6.2 16.5 V11 A5.8 5.8 0 0 1 17.8 11 V16.5 L19.5 18.5 H4.5 Z"/>)"
                           R"(<path d="M10 20.8 A2.2 2.2 0 0 0 14 20.8"/><path d="M12 3 V5.2"/>)")},
        {QStringLiteral("banknote"),
            QStringLiteral(R"(<rect x="2.5" y="6" width="19" height="12" rx="2"/><circle cx="12" cy="12" r="2.8"/>)"
                           R"(<path d="M5.5 9 V9.1 M18.5 14.9 V15"/>)")},
        {QStringLiteral("cart"),
            QStringLiteral(R"(<path d="M2.5 4 H5.2 L7.6 15.2 H18.2 L20.3 7.5 H6.2"/>)"
                           R"(<circle cx="9" cy="19" r="1.4"/><circle cx="17" cy="19" r="1.4"/>)")},
        {QStringLiteral("pencil"),
            QStringLiteral(R"(<path d="M15.5 4.5 L19.5 8.5 L9 19 L4.5 19.5 L5 15 Z"/><path d="M13.5 6.5 L17.5 10.5"/>)")},
        {QStringLiteral("exclamationmark.triangle"),
            QStringLiteral(R"(<path d="M12 3.5 L21 19.5 H3 Z"/><path stroke-width="2" d="M12 9.5 V13.8"/>)"
                           R"(<circle cx="12" cy="16.8" r="1.15" fill="C" stroke="none"/>)")},
        {QStringLiteral("exclamationmark.circle.fill"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                           R"(<path stroke="#ffffff" stroke-width="2.2" d="M12 6.8 V13.2"/>)"
                           R"(<circle cx="12" cy="16.8" r="1.3" fill="#ffffff" stroke="none"/>)")},
        {QStringLiteral("arrow.up.right.circle.fill"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                           R"(<path stroke="#ffffff" stroke-width="2.1" d="M8.3 15.7 L15.5 8.5 M9.6 8.5 H15.5 V14.4"/>)")},
        {QStringLiteral("arrow.triangle.branch"),
            QStringLiteral(R"(<path d="M7 20.5 V13 C7 10.5 9 9 11.5 9 H16.5"/><path d="M7 13 V3.5"/>)"
                           R"(<path d="M13.8 6.2 L16.6 9 L13.8 11.8"/><path d="M4.5 6 L7 3.5 L9.5 6"/>)")},
        {QStringLiteral("questionmark.circle.fill"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                           R"(<path stroke="#ffffff" stroke-width="2" d="M9.2 9.4 A2.9 2.9 0 1 1 13.2 12.1)"
                           R"( C12.4 12.5 12 13 12 13.9"/>)"
                           R"(<circle cx="12" cy="17" r="1.2" fill="#ffffff" stroke="none"/>)")},
        // The register's row marks, sort chevron and footer pictures.
        {QStringLiteral("clock"),
            QStringLiteral(R"(<circle cx="12" cy="12" r="9.3"/><path d="M12 6.8 V12 L15.6 14.2"/>)")},
        {QStringLiteral("paperclip"),
            QStringLiteral(R"(<path d="M16.5 7.5 L8.6 15.4 A1.9 1.9 0 0 0 11.3 18.1 L19.2 10.2)"
                           R"( A3.8 3.8 0 0 0 13.8 4.8 L5.6 13 A5.7 5.7 0 0 0 13.7 21 L20 14.7"/>)")},
        {QStringLiteral("checkmark.square.fill"),
            QStringLiteral(
                R"(<rect x="3" y="3" width="18" height="18" rx="4" fill="C" stroke="none"/>)"
                R"(<path stroke="#ffffff" stroke-width="2.3" d="M7.3 12.3 L10.5 15.4 L16.7 8.8"/>)")},
        {QStringLiteral("square"),
            QStringLiteral(R"(<rect x="3.8" y="3.8" width="16.4" height="16.4" rx="3.6"/>)")},
        {QStringLiteral("circle"), QStringLiteral(R"(<circle cx="12" cy="12" r="8.6"/>)")},
        {QStringLiteral("chevron.up"),
            QStringLiteral(R"(<path stroke-width="2.6" d="M4.5 15 L12 7.5 L19.5 15"/>)")},
        {QStringLiteral("trash"),
            QStringLiteral(R"(<path d="M4 6.5 H20 M9.5 6.5 V4.5 H14.5 V6.5"/>)"
                           R"(<path d="M6.2 6.5 L7.2 20 H16.8 L17.8 6.5"/><path d="M10.2 10 V16.5 M13.8 10 V16.5"/>)")},
        {QStringLiteral("xmark.circle.fill"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="10" fill="C" stroke="none"/>)"
                R"(<path stroke="#ffffff" stroke-width="2.1" d="M8.5 8.5 L15.5 15.5 M15.5 8.5 L8.5 15.5"/>)")},
        {QStringLiteral("arrow.right.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.3"/><path d="M7.5 12 H16 M12.5 8.3 L16.2 12 L12.5 15.7"/>)")},
        // The reports' catalogue, toolbar and search field.
        {QStringLiteral("bookmark"),
            QStringLiteral(R"(<path d="M6.5 3.5 H17.5 V20.5 L12 16.2 L6.5 20.5 Z"/>)")},
        {QStringLiteral("bookmark.fill"),
            QStringLiteral(R"(<path fill="C" d="M6.5 3.5 H17.5 V20.5 L12 16.2 L6.5 20.5 Z"/>)")},
        {QStringLiteral("person.2"),
            QStringLiteral(R"(<circle cx="9" cy="8" r="3.3"/><path d="M2.8 19.5 C3.3 15.6 5.8 13.6 9 13.6)"
                           R"( C12.2 13.6 14.7 15.6 15.2 19.5 Z"/><path d="M15.2 4.9 A3.2 3.2 0 1 1 16.2 11.2"/>)"
                           R"(<path d="M17.2 13.8 C19.5 14.4 20.9 16.2 21.2 19.5 H17.8"/>)")},
        {QStringLiteral("cloud"),
            QStringLiteral(R"(<path d="M7 18.5 H17.5 A4 4 0 0 0 17.9 10.5 A6 6 0 0 0 6.4 9.6)"
                           R"( A4.5 4.5 0 0 0 7 18.5 Z"/>)")},
        {QStringLiteral("square.and.arrow.up"),
            QStringLiteral(R"(<path d="M8.5 9.5 H6.5 A1.5 1.5 0 0 0 5 11 V19 A1.5 1.5 0 0 0 6.5 20.5 H17.5)"
                           R"( A1.5 1.5 0 0 0 19 19 V11 A1.5 1.5 0 0 0 17.5 9.5 H15.5"/>)"
                           R"(<path d="M12 14.5 V3 M8.5 6.5 L12 3 L15.5 6.5"/>)")},
        {QStringLiteral("line.3.horizontal.decrease.circle"),
            QStringLiteral(
                R"(<circle cx="12" cy="12" r="9.3"/><path d="M7.3 9 H16.7 M8.9 12 H15.1 M10.6 15 H13.4"/>)")},
    };
    // The reference stays valid for the life of the program and the table is not modified after it
    // is built, so iterators obtained from separate calls belong to the same container and can be
    // compared.
    return table;
}

// Makes a complete SVG document from one table body. The colour goes in twice: as the stroke
// inherited from the svg element, and in place of the marker where a shape names the colour
// itself.
QByteArray svgOf(const QString& body, const QColor& color)
{
    // HexRgb drops the alpha, giving "#336699" even for a half transparent colour. The alpha is
    // applied later as painter opacity; putting it in here too would apply it twice.
    const QString hex = color.name(QColor::HexRgb);
    QString text = body;
    // The quotes are part of the search text because a bare C is also the curve command in path
    // data, as in "M12 3 C6.8 3 3 6.8 3 11.6". Matching the quoted letter hits whole attribute
    // values and nothing else: fill="C" becomes fill="#336699" and the curves stay intact.
    text.replace(QStringLiteral("\"C\""), QLatin1Char('"') + hex + QLatin1Char('"'));
    // The viewBox matches the 24-unit grid of the table, which lets one body scale to any pixel
    // size. Width and round caps and joins are set once here and inherited; an attribute on a
    // single shape overrides them, as the chevrons do with a width of 2.6. Passing both values to
    // one arg call fills the placeholders in a single pass, so inserted text is not searched for
    // further placeholders.
    return QStringLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
        R"(stroke="%1" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round">%2</svg>)")
        .arg(hex, text)
        .toUtf8();
}

} // namespace

// Looks the name up exactly, including case, and renders nothing, so it is cheap enough to ask
// before choosing a fallback picture.
bool has(const QString& name)
{
    return sources().contains(name);
}

QPixmap pixmap(const QString& name, const QColor& color, int size, qreal ratio)
{
    // Shared by all callers and never trimmed: each new combination of name, colour, size and
    // ratio adds an entry that stays. A colour or size that changes continuously, as in an
    // animation, would therefore leave one pixmap behind per step.
    static QHash<QString, QPixmap> cache;
    const auto found = sources().constFind(name);
    // Returning before the key is built keeps unknown names and empty sizes out of the cache. A
    // size of zero or less also has to stop here because the minimum of one pixel further down
    // would otherwise turn it into a visible speck.
    if (found == sources().constEnd() || size <= 0)
        return {};
    // Everything that changes the pixels has to be in the key, or a call would get a picture made
    // for another request. HexArgb keeps the alpha, so a faded and a solid version of one colour
    // are separate entries. "plus" in opaque #336699 at size 14 and ratio 1.5 gives
    // "plus|#ff336699|14|1.5".
    const QString key
        = QStringLiteral("%1|%2|%3|%4").arg(name, color.name(QColor::HexArgb)).arg(size).arg(ratio);
    // The copy handed out shares its data with the cached pixmap. Painting on it detaches it
    // first, so a caller cannot alter the cached picture.
    if (const auto cached = cache.constFind(key); cached != cache.constEnd())
        return *cached;
    // Fractional ratios rarely give whole pixels: size 10 at 1.25 is 12.5 and rounds to 13. The
    // lower bound covers tiny products, such as 1 at 0.25, which would round to a bitmap of no
    // size.
    const int pixels = qMax(1, qRound(size * ratio));
    QPixmap picture(pixels, pixels);
    // A new pixmap has undefined contents, and the glyph covers just part of it, so the background
    // must be cleared to transparent before drawing.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is modified, cached and returned; a
        // pixmap should not be copied or changed while a painter is still active on it.
        QSvgRenderer renderer(svgOf(*found, color));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Restores the alpha that the SVG text leaves out. It applies to the drawing as a whole,
        // so the white marks in the filled badges fade along with the colour behind them.
        painter.setOpacity(color.alphaF());
        // Stretches the 24-unit viewBox over the full bitmap. At 21 pixels one unit is 21 / 24 =
        // 0.875 pixels, and the usual 1.7 stroke comes out about 1.5 pixels wide.
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Set after rendering on purpose. With the ratio already in place the painter would work in
    // logical units, and a 21-unit target on a bitmap 14 logical units wide would run off its
    // right and bottom edges.
    picture.setDevicePixelRatio(ratio);
    cache.insert(key, picture);
    return picture;
}

// Fits the picture to the shorter side of the rectangle and draws it from the cache, so repeated
// paint events at the same size, colour and ratio do not parse SVG again. The painter's pen, brush
// and opacity are not changed here.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color)
{
    const qreal side = qMin(rect.width(), rect.height());
    // Centres the square on the longer side: in a rectangle of 20 by 14 at the origin the side is
    // 14, the centre is (10, 7) and the square starts at (3, 0).
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // Taking the ratio from the target device keeps lines sharp on high-density screens. A painter
    // that is not active has no device, and then 1.0 stands in instead of a null pointer being
    // followed.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The pixmap size is a whole number, so a fractional side is rounded up: 13.2 asks for 14. A
    // rectangle without width or height gives a side of 0, which comes back as an empty pixmap.
    const QPixmap picture = pixmap(name, color, qCeil(side), ratio);
    // Drawing at a point, not into a rectangle, avoids rescaling: the pixmap appears at its
    // logical size and its pixels match those of the device.
    if (!picture.isNull())
        painter.drawPixmap(square.topLeft(), picture);
}

} // namespace vesmor::Glyphs
