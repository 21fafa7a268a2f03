/*
 * Builds a temporary folder of images and checks that ZafSetDesktopIdentity returns how many it
 * took, and that Qt then reports their sizes and the desktop file name.
 */
#include "platform/kit/ZafDesktop.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ZafDesktopTest, IconIsEveryPngOfTheFolderAndItsSubfolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Saving an image creates no folders, so the nested one must exist first.
    ASSERT_TRUE(QDir(dir.path()).mkpath("48x48/apps"));
    const struct {
        const char* name;
        int side;
    } images[] = {{"16.png", 16}, {"48x48/apps/big.PNG", 48}};
    for (const auto& image : images) {
        QImage square(image.side, image.side, QImage::Format_RGB32);
        square.fill(Qt::darkGray);
        ASSERT_TRUE(square.save(dir.filePath(image.name), "PNG"));
    }
    // Neither of these is an icon.
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
    // Named "png" with no dot: matching on the bare ending would count it and return 3 below.
    QFile(dir.filePath("png")).open(QIODevice::WriteOnly);
    EXPECT_EQ(ZafSetDesktopIdentity("org.example.Test", dir.path().toUtf8().constData()), 2);
    const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Test");
    EXPECT_EQ(ZafSetDesktopIdentity("org.example.Test", dir.filePath("none").toUtf8().constData()),
              0);
}
