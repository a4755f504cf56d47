#pragma once

#include "widgets/placeholderpage.h"

struct AppServices;
class Navigator;

class LoginPage : public PlaceholderPage
{
    Q_OBJECT

public:
    LoginPage(AppServices &services, Navigator &navigator, QWidget *parent = nullptr);
};
