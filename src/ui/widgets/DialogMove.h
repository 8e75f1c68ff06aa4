#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <functional>

class QShortcut;

namespace vesmor {

class DialogFrame;
class DialogLayer;

// The stack of in-window dialogs of one main window. It wraps the window's content: while any
// dialog is shown the content is disabled beneath a dimmed backdrop and the dialogs float over
// it as cards, the last one on top. Only the top card reacts, and only it takes Escape. Views
// never call it directly: they present sheets through MovableSheet or movableSheet().
class DialogHost : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QUuid id; // new for every presentation: a re-presented dialog is a new card
        QUuid key; // the presenter; at most one entry per key
        QPointer<QWidget> view;
        std::function<void()> close; // clears the presenter's flag or item
    };

    // Takes `content` (the window's whole content) as its child; put the host where it stood.
    explicit DialogHost(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    const QList<Entry>& stack() const { return stack_; }

    // Replaces any entry of `key` by a new card showing `view` on top of the stack. The card
    // owns the view from now on.
    void present(const QUuid& key, QWidget* view, std::function<void()> close);
    // Takes every entry of `key` off the stack and deletes its card; does not call its close.
    void remove(const QUuid& key);

    // Closes the top dialog the way Escape does.
    void closeTop();

    // The card showing the entry with this key, or nullptr.
    DialogFrame* card(const QUuid& key) const;
    // The card that holds `widget`, or nullptr.
    static DialogFrame* cardContaining(const QWidget* widget);

    // The host of the window that holds `widget`, found from its content or from one of its
    // cards; nullptr outside such a window.
    static DialogHost* of(const QWidget* widget);

    // A card takes what its content asks for, but no more than this in a layer of `area`.
    static QSize maximumCardSize(const QSize& area);

Q_SIGNALS:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void stackDidChange();
    void focusTop();

    QWidget* content_;
    DialogLayer* layer_;
    QShortcut* escape_;
    QList<Entry> stack_;
    QList<DialogFrame*> cards_;
    QPointer<QWidget> contentFocus_;
};

// One dialog card: the content under an 18 px strip that moves the card when dragged.
class DialogFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 18;

    DialogFrame(const DialogHost::Entry& entry, QWidget* layer);

    const QUuid& entryId() const { return entryId_; }
    QWidget* view() const { return view_; }
    QWidget* dragStrip() const { return strip_; }
    // How far the user moved the card from its centred place.
    QPoint offset() const { return settled_ + live_; }

    // The card's size within a layer of `available`.
    QSize sizeIn(const QSize& available) const;
    // Runs the close action of the card's entry; nothing once the card left the stack.
    void close();
    // Called by the host when it takes the card off the stack.
    void retire();
    // The widget of the card that had the keyboard when another card came over it, which has it
    // back when that card goes.
    void setCoveredFocus(QWidget* widget) { coveredFocus_ = widget; }
    QWidget* coveredFocus() const { return coveredFocus_; }

    // Used by the drag strip.
    void setLiveDrag(const QPoint& translation);
    void endDrag(const QPoint& translation);

    // The soft shadow painted under the card by the layer.
    const QImage& shadow();
    static constexpr int shadowMargin = 33;
    static constexpr int shadowDrop = 8;

Q_SIGNALS:
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QUuid entryId_;
    std::function<void()> close_;
    QPointer<QWidget> view_;
    QPointer<QWidget> coveredFocus_;
    QWidget* strip_;
    QPoint settled_;
    QPoint live_;
    QImage shadow_;
};

// Keeps a presenting view's flag (or item) and its window's dialog stack in step, both ways:
// presenting shows the card, and closing the card (Escape, dialogDismiss) clears the flag.
// While the presenter is off screen (its page hidden) its card is taken away; when it comes
// back still presenting, the card is built again, on top and centred. Outside a window that
// carries a DialogHost the content is shown as an ordinary window-modal dialog instead.
// Owned by the presenter.
class MovableSheet : public QObject {
    Q_OBJECT
public:
    using Build = std::function<QWidget*()>;
    using BuildItem = std::function<QWidget*(const QVariant& item)>;

    // A sheet shown while setPresented(true).
    MovableSheet(QWidget* presenter, Build build);
    // A sheet shown while an item is set; another item (by value) builds a new sheet.
    MovableSheet(QWidget* presenter, BuildItem build);
    ~MovableSheet() override;

    bool isPresented() const { return item_.isValid(); }
    void setPresented(bool presented);
    const QVariant& item() const { return item_; }
    // An invalid QVariant closes the sheet.
    void setItem(const QVariant& item);

    // The content shown now, or nullptr.
    QWidget* content() const { return content_; }

Q_SIGNALS:
    void presentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void takeDown();
    bool onScreen() const;

    QWidget* presenter_;
    BuildItem build_;
    QUuid key_;
    QVariant item_;
    QPointer<QWidget> content_;
    QPointer<QWidget> fallback_;
};

// Presents the content that `build` makes as a movable sheet over the window of `presenter`,
// now; the returned handle belongs to the presenter and deletes itself once the sheet closes.
MovableSheet* movableSheet(QWidget* presenter, MovableSheet::Build build);

// Gives a sheet `size` where the window has room for it. In a shorter window the sheet gives up
// height, down to what its layout needs (its lists and spaces give way), so that the buttons at
// its foot stay on the card rather than below its edge.
void setSheetSize(QWidget* sheet, const QSize& size);

// Closes the sheet that holds `widget` (its buttons that end the dialog call this after doing
// their work). Does nothing outside a card; returns whether a card was closed.
bool dialogDismiss(QWidget* widget);

} // namespace vesmor
