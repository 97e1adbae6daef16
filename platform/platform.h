// Everything a window needs from the platform layer.
//
//   application.h  App(): Title, HelpFile, CreateForm, MainForm, Run, Terminate;
//                  InitApplication (start of every main()).
//   form.h         Form: FormCreate/FormShow/FormCloseQuery/FormClose/FormKeyDown,
//                  ShowModal, Show, Close, Release, borders, centring, key preview.
//   controls.h     Panel, Label, Edit, Button, BitBtn, SpeedButton, CheckBox,
//                  RadioGroup, ProgressBar, Timer.
//   combobox.h, spinedit.h, stringgrid.h, calendar.h
//   dialogs.h      ShowMessage, MessageDlg, InputQuery, PasswordQuery,
//                  ExecuteColorDialog, ExecutePrinterSetup, ShowErrorBox.
//   guard.h        Guard: where handler errors end (used by all of the above).
//   colors.h, settings_store.h, clock.h, launcher.h, help.h, placement.h, text.h
#pragma once

#include "platform/application.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/colors.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/launcher.h"
#include "platform/placement.h"
#include "platform/settings_store.h"
#include "platform/spinedit.h"
#include "platform/stringgrid.h"
#include "platform/text.h"
