#pragma once

#include "window/ScrollMemory.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <optional>

class QAbstractScrollArea;
class QWidget;

namespace vesmor {

class PageMemory;

// Brings the scroll positions of a page back when the page is shown again, and keeps them when
// the user stops scrolling. It watches the scroll areas that lie over `area` (the page column):
// while a page loads its rows the remembered position waits until there is room for it, or for
// the end of the restore period; a pause of a moment after scrolling records the new position.
// With no key or no memory it does nothing.
class ScrollMemoryProbe : public QObject {
    Q_OBJECT
public:
    explicit ScrollMemoryProbe(QWidget* area, QObject* parent = nullptr);
    ~ScrollMemoryProbe() override;

    // Takes the scroll key of the page shown and the window's page memory; another key starts
    // a new restore period for that key.
    void update(const std::optional<QString>& key, PageMemory* memory);
    const std::optional<QString>& key() const { return rules_.key(); }

    // The scroll areas under the probe, in the order that numbers them: every visible scroll
    // area over the page column wider than 80 and taller than 40 pixels, a parent before the
    // areas inside it.
    QList<QAbstractScrollArea*> scrollAreas() const;

    // Restoring is still under way.
    bool isRestoring() const { return restoreTimer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void stop();
    void tick();
    void record();
    void watch(QAbstractScrollArea* scrollArea);
    void scrolled(QAbstractScrollArea* scrollArea);
    bool isOnScreen() const;

    QPointer<QWidget> area_;
    ScrollMemory rules_;
    QTimer restoreTimer_;
    QTimer recordTimer_;
    QPointer<QAbstractScrollArea> pending_;
    QSet<QObject*> watched_;
    // Set while the probe scrolls an area itself, which is not the user's scrolling.
    bool applying_ = false;
};

} // namespace vesmor
