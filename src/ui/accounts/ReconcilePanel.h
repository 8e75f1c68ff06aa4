#pragma once

#include "core/Models.h"
#include "core/SessionRecords.h"
#include "register/ReconcileRows.h"
#include "register/ReconcileRules.h"
#include "themes/Theme.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QMessageBox;
class QPushButton;

namespace vesmor {

class AppStore;
class CalculatorPad;
class WrapRow;

// The bar under the register while an account is being reconciled: the statement, the
// reconciled balance, the totals of the rows ticked cleared and the difference to the
// statement, with the commands that mark rows, change the statement and end the
// reconciliation. It keeps its own copy of the rows still to reconcile and reads them again at
// every revision of the store, so its totals follow every tick and every edit.
class ReconcilePanel : public QWidget {
    Q_OBJECT
public:
    ReconcilePanel(AppStore& store, const Account& account, std::function<void()> onChangeStatement,
        QWidget* parent = nullptr);

    const ReconcileSession& session() const { return session_; }
    const QList<Txn>& rows() const { return rows_.rows(); }
    const ReconcileRules::Totals& totals() const { return totals_; }

    // Ticks (or unticks) every row of the statement.
    void setAll(bool cleared);
    // Ends the reconciliation, booking `adjustmentCents` when not 0. False when the store
    // could not, in which case the reconciliation goes on.
    bool finish(qint64 adjustmentCents);
    // Asks "Stop reconciling for now?".
    void askToStop();

    // The figure on the line with this label, as shown.
    QString figure(const QString& label) const;
    QString label(int line) const;
    // The title, and the label and the figure of a line (0 opening … 5 difference).
    QLabel* heading() const { return heading_; }
    QLabel* lineLabel(int line) const { return labels_.value(line); }
    QLabel* lineFigure(int line) const { return values_.value(line); }
    QLabel* difference() const { return differenceValue_; }
    // "Finish" while the difference is 0, else the button that books it first; one of them shows.
    QPushButton* finishButton() const { return finish_; }
    QPushButton* adjustButton() const { return adjust_; }
    QPushButton* markAllButton() const { return markAll_; }
    QPushButton* clearAllButton() const { return clearAll_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* calculatorButton() const { return calculator_; }
    QPushButton* stopButton() const { return stop_; }
    QLabel* resultLabel() const { return result_; }
    CalculatorPad* calculatorPad() const { return pad_; }
    QFrame* calculatorPopup() const { return popup_; }
    QMessageBox* stopConfirmation() const;

    // The bar's ground, a wash of the accent over the window, and the colours of its figures
    // on it: the difference green at 0 and red otherwise, the others in the text colour.
    static QColor ground(const Theme& theme, const QPalette& palette);
    static QColor differenceInk(const Theme& theme, const QPalette& palette, qint64 differenceCents);
    static QColor figureInk(const Theme& theme, const QPalette& palette);

    // Reads the rows and the reconciled balance again.
    void reload();

    // A compact bar leaves out its paragraph of help (kept as the title's tooltip) and some of
    // its margins, for a window too short for it beside the register's rows.
    void setCompact(bool compact);
    bool isCompact() const { return compact_; }
    // The height the bar takes when not compact, at its present width, and how much less it
    // takes when compact.
    int fullHeight() const;
    int compactSaving() const;
    QLabel* helpLabel() const { return help_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* figures(const QList<int>& lines);
    void showFigures();
    void openCalculator();

    AppStore& store_;
    Account account_;
    ReconcileSession session_;
    std::function<void()> onChangeStatement_;
    ReconcileRows rows_;
    ReconcileRules::Totals totals_;
    QString calcExpr_;

    QLabel* heading_;
    QLabel* help_;
    WrapRow* top_;
    WrapRow* commands_;
    bool compact_ = false;
    QList<QLabel*> labels_;
    QList<QLabel*> values_;
    QLabel* differenceLabel_ = nullptr;
    QLabel* differenceValue_ = nullptr;
    QPushButton* markAll_;
    QPushButton* clearAll_;
    QPushButton* change_;
    QPushButton* calculator_;
    QLabel* result_;
    QPushButton* stop_;
    QPushButton* finish_;
    QPushButton* adjust_;
    // The width Finish and the adjustment share; it only grows during a session.
    int endWidth_ = 0;
    QFrame* popup_ = nullptr;
    CalculatorPad* pad_ = nullptr;
    QPointer<QMessageBox> confirmation_;
};

} // namespace vesmor
