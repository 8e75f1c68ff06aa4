#pragma once

#include "document/Attachments.h"

#include <QToolButton>

#include <optional>

namespace vesmor {

class AppStore;

// The paper-clip menu of the inline editor: what is attached, and the commands on it. Choosing,
// replacing and removing a file only change the draft (the editor applies them on saving);
// Open, Print… and Save a Copy… act on the stored file at once.
class AttachmentMenu : public QToolButton {
    Q_OBJECT
public:
    explicit AttachmentMenu(AppStore& store, QWidget* parent = nullptr);

    // The transaction (none while it is not stored), its stored attachment, and the draft's
    // pending change.
    void setState(std::optional<qint64> txnID, std::optional<AttachmentInfo> stored,
        std::optional<QString> chosen, bool removal);

    // The name shown: none while a removal is pending, else the chosen file's, else the stored.
    std::optional<QString> attachmentName() const;
    // The menu as it is built when the button is pressed.
    QMenu* buildMenu();

    QSize sizeHint() const override;

Q_SIGNALS:
    void fileChosen(const QString& path);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pick();
    QString label() const;
    QFont labelFont() const;

    AppStore& store_;
    QMenu* menu_;
    std::optional<qint64> txnID_;
    std::optional<AttachmentInfo> stored_;
    std::optional<QString> chosen_;
    bool removal_ = false;
    bool hovered_ = false;
};

} // namespace vesmor
