#include "loginpage.h"

LoginPage::LoginPage(AppServices &, Navigator &, QWidget *parent)
    : PlaceholderPage(QStringLiteral("loginPage"), tr("Sign in"), parent)
{}
