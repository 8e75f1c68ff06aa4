/*
 * Renders the inline editor under two built-in themes and checks that its top edge has the theme's
 * accent colour. For both themes a plain new draft and a split draft are placed in one window, a
 * category search and an unfinished calculation are typed into the plain one, and then the picture
 * is taken. The theme goes in before the editors are built, and both are deleted before the next
 * theme, so a picture shows just its own pair.
 */
#include "editor/CalcField.h"
#include "editor/CategoryField.h"
#include "editor/EditorButtonBar.h"
#include "editor/InlineEditor.h"
#include "themes/ThemePaint.h"

#include "EditorTestSupport.h"
#include "support/WidgetShot.h"

using namespace vesmor;

namespace {

class InlineEditorLookTest : public test::EditorWidgetFixture {
protected:
    void SetUp() override
    {
        EditorWidgetFixture::SetUp();
        checking = makeAccount("Checking");
        makeAccount("Savings");
        categories({"Food", "Food:Dining", "Food:Groceries", "Household"});
        window->resize(1460, 560);
    }

    // The two lines add up to the total, -80.50 and -45.00 making -125.50 or -12550 cents, so the
    // editor has no remainder to add as a further line.
    TxnDraft splitDraft() const
    {
        TxnDraft draft = blankDraft(checking);
        draft.id = 7;
        draft.payee = "Warehouse Club";
        draft.amountCents = -12550;
        draft.cleared = "X";
        for (const auto& [category, amount] :
            {std::pair {"Food:Groceries", "-80.50"}, {"Household", "-45.00"}}) {
            SplitDraft line;
            line.category = category;
            line.amountText = amount;
            draft.splits << line;
        }
        return draft;
    }

    qint64 checking = 0;
};

} // namespace

TEST_F(InlineEditorLookTest, EditorIsEdgedAndTintedWithTheAccentInEachTheme)
{
    for (const QString& id : {QStringLiteral("standard"), QStringLiteral("navy-dark")}) {
        const auto theme = std::find_if(
            Theme::builtIns().cbegin(), Theme::builtIns().cend(), [&](const Theme& t) { return t.id == id; });
        ASSERT_NE(theme, Theme::builtIns().cend()) << id.toStdString();
        ThemeStore::shared().apply(*theme, false);
        showWindow();
        auto* plain = place(new InlineEditor(*store, blankDraft(checking), {}));
        auto* split = place(new InlineEditor(*store, splitDraft(), {}));
        test::settle(300);
        focus(plain->categoryField()->lineEdit());
        QTest::keyClicks(plain->categoryField()->lineEdit(), "foo");
        focus(plain->paymentField());
        QTest::keyClicks(plain->paymentField(), "=12.50*3+4");
        const QImage shot = test::widgetShot(*window, QStringLiteral("inline-editor-") + id);

        const QColor accent = ThemePaint::accent(*theme, plain->palette());
        // The middle of the top edge keeps clear of the corners. The point is in window
        // coordinates, while the picture has device pixels, hence the scaling by its ratio below.
        const QPoint top = plain->mapTo(window.get(), QPoint(plain->width() / 2, 0));
        EXPECT_EQ(shot.pixelColor(top * shot.devicePixelRatio()).name(), accent.name()) << id.toStdString();
        EXPECT_TRUE(split->buttonBar()->isVisible());
        delete plain;
        delete split;
    }
}
