#pragma once

#include "widgets/placeholderpage.h"

struct AppServices;
class Navigator;

class LockPage : public PlaceholderPage
{
    Q_OBJECT

public:
    LockPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
};
