#include "lockpage.h"

LockPage::LockPage(AppServices &, Navigator &, QWidget *parent)
    : PlaceholderPage(QStringLiteral("lockPage"), tr("Locked"), parent)
{}
