#pragma once

#include <QWidget>

class QLabel;

namespace vesmor {

// What the About window shows: the program's icon, name, version and tagline, the maker's logo
// (its dark version with rounded corners on a dark window, the light one square on a light
// window), links to the maker's web site and contact mail, a legal notice and the rights line.
class AboutView : public QWidget {
    Q_OBJECT
public:
    explicit AboutView(QWidget* parent = nullptr);

    QLabel* logo() const { return logo_; }
    QLabel* websiteLink() const { return website_; }
    // Missing when the contact address does not form a link.
    QLabel* contactLink() const { return contact_; }
    // Which logo is shown now.
    bool showsDarkLogo() const { return darkLogo_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshLogo();

    QLabel* logo_ = nullptr;
    QLabel* website_ = nullptr;
    QLabel* contact_ = nullptr;
    bool darkLogo_ = false;
};

} // namespace vesmor
