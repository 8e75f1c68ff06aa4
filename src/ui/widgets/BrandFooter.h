#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vesmor {

struct Theme;

// The small maker line at the foot of the sidebar and of the no-file page: the program and its
// maker (a link to the maker's web site) over the rights line.
class BrandFooter : public QWidget {
    Q_OBJECT
public:
    // `onDark`: drawn on a dark background whatever the theme.
    explicit BrandFooter(bool onDark = false, QWidget* parent = nullptr);

    void setOnDark(bool onDark);
    QPushButton* link() const { return link_; }

private:
    void restyle(const Theme& theme);

    bool onDark_;
    QPushButton* link_;
    QLabel* rights_;
};

} // namespace vesmor
