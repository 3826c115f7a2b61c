// Qt's own dialogs speak the interface's language.

#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

// Installs the translations before the lookup and before the button box is made, because both take
// their texts from the translators installed by then.
TEST(QtTranslationsTest, QtsOwnButtonsAndFileDialogTextsArePolish)
{
    ASSERT_TRUE(platform::InstallPolishQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
}
