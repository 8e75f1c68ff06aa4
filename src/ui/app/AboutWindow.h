#pragma once

#include <QWidget>

namespace vesmor {

// The About window: the program's icon, name and version, the maker's logo and links. It
// cannot be resized; closing it only hides it, and it comes back where it was left.
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 420;
    static constexpr int height = 640;

    explicit AboutWindow(QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The content goes here; it fills the window from the top.
    void setContent(QWidget* content);

private:
    QWidget* content_ = nullptr;
};

} // namespace vesmor
