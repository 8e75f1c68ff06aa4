#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vesmor {

// The state and commands of an inline editor's button bar, for a host that draws the bar
// somewhere else. The editor sets every field (each announced, changed or not) whenever its
// split lines, error, details panel or cleared mark change.
class EditorBarModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isSplit() const { return isSplit_; }
    bool reconciled() const { return reconciled_; }
    const QString& errorText() const { return errorText_; }
    bool expanded() const { return expanded_; }
    void setIsSplit(bool value)
    {
        isSplit_ = value;
        Q_EMIT changed();
    }
    void setReconciled(bool value)
    {
        reconciled_ = value;
        Q_EMIT changed();
    }
    void setErrorText(const QString& value)
    {
        errorText_ = value;
        Q_EMIT changed();
    }
    void setExpanded(bool value)
    {
        expanded_ = value;
        Q_EMIT changed();
    }

    // Commands acting on the editor; each does nothing until an editor sets it.
    std::function<void()> save = [] {};
    std::function<void()> cancel = [] {};
    std::function<void()> clearSplits = [] {};
    std::function<void()> toggleDetails = [] {};

Q_SIGNALS:
    void changed();

private:
    bool isSplit_ = false;
    bool reconciled_ = false;
    QString errorText_;
    bool expanded_ = false;
};

} // namespace vesmor
