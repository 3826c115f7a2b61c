/*
 * Renders a widget into a PNG, making the folder first; a failed grab or save fails the test, but
 * the path is returned all the same.
 */
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString savePicture(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(VELMAR_ARTIFACTS_DIR);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const QPixmap picture = window.grab();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    return path;
}
