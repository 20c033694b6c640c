// The About box and the splash window say what the licence says (the GNU
// GPL, version 2 or later, no warranty) and nothing against it: no ban on
// copying or passing the program on, no "all rights reserved".
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/gui/shell_fixture.h"
#include "shell/help.h"

namespace {

using testing_support::when_modal;

QStringList texts_of(const QWidget& w) {
  QStringList t;
  for (const QLabel* label : w.findChildren<QLabel*>()) t << label->text();
  return t;
}

void expect_nothing_against_the_licence(const QStringList& texts) {
  for (const QString& t : texts) {
    EXPECT_FALSE(t.contains("rights reserved", Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_FALSE(t.contains("not allowed", Qt::CaseInsensitive)) << t.toStdString();
    EXPECT_FALSE(t.contains("permission", Qt::CaseInsensitive)) << t.toStdString();
  }
}

class LicenceWordsTest : public shell_test::ShellFixture {};

TEST_F(LicenceWordsTest, AboutBoxStatesTheGpl) {
  ASSERT_TRUE(frmMain::Form_Initialize(""));
  QStringList texts;
  when_modal<frmAbout>([&texts](frmAbout* about) {
    texts = texts_of(*about);
    about->cmdOK->click();
  });
  tool("miAboutFerrowenMill")->trigger();
  EXPECT_TRUE(texts.contains("Copyright (C) Ferrowen Mill."));
  EXPECT_TRUE(texts.contains("This program is free software: you can redistribute it and/or modify it under the "
                             "terms of the GNU General Public License, version 2 or (at your option) any later "
                             "version. It comes with ABSOLUTELY NO WARRANTY; see the file LICENSE for details."));
  expect_nothing_against_the_licence(texts);
}

TEST(LicenceWords, SplashStatesTheGpl) {
  frmSplash splash;
  const QStringList texts = texts_of(splash);
  EXPECT_TRUE(texts.contains("Copyright (C) Ferrowen Mill. Free software under the GNU General Public License, "
                             "version 2 or later; no warranty."));
  expect_nothing_against_the_licence(texts);
}

}  // namespace
