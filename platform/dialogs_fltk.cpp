// FLTK's message boxes and file chooser, in German and centred on the program's window.
// FLTK brings in Xlib, whose global typedefs Font, Pixmap and KeyCode collide with the platform's
// own names; Xlib gets them under other names here, before any platform header is seen.
#define Font XlibFont
#define Pixmap XlibPixmap
#define KeyCode XlibKeyCode
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#undef Font
#undef Pixmap
#undef KeyCode

#include "platform/dialogs_fltk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/file_filter.h"
#include "platform/platform.h"
#include "platform/text_wrap.h"

namespace {

// FLTK reads a label starting with '@', or a last '@' not preceded by another '@', as a symbol
// name. Doubling every '@' keeps texts such as file names as they are.
std::string LiteralLabel(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

// The program speaks German; so do FLTK's boxes and its file chooser.
void UseGermanDialogTexts() {
  fl_ok = "OK";
  fl_close = "OK";
  fl_cancel = "Abbrechen";
  fl_yes = "Ja";
  fl_no = "Nein";
  Fl_File_Chooser::add_favorites_label = "Zu den Favoriten";
  Fl_File_Chooser::all_files_label = "Alle Dateien (*)";
  Fl_File_Chooser::custom_filter_label = "Eigener Filter";
  Fl_File_Chooser::existing_file_label = "Bitte eine vorhandene Datei waehlen!";
  Fl_File_Chooser::favorites_label = "Favoriten";
  Fl_File_Chooser::filename_label = "Dateiname:";
  Fl_File_Chooser::filesystems_label = "Laufwerke";
  Fl_File_Chooser::manage_favorites_label = "Favoriten verwalten";
  Fl_File_Chooser::new_directory_label = "Name des neuen Ordners?";
  Fl_File_Chooser::new_directory_tooltip = "Neuen Ordner anlegen";
  Fl_File_Chooser::preview_label = "Vorschau";
  Fl_File_Chooser::save_label = "Speichern";
  Fl_File_Chooser::show_label = "Zeigen:";
  Fl_File_Chooser::hidden_label = "Versteckte Dateien";
}

// FLTK keeps preferences under $HOME/.fltk and writes them when it first reads its options and
// whenever a chooser is made; the program's only file in the home folder is its settings file.
// While `fn` runs, HOME names a folder that cannot be created, so those writes fail quietly.
template <class Fn>
void WithoutFltkPreferences(Fn&& fn) {
  const char* home = std::getenv("HOME");
  const std::string saved = home ? home : "";
  setenv("HOME", "/dev/null", 1);
  fn();
  if (home) setenv("HOME", saved.c_str(), 1);
  else unsetenv("HOME");
}

// The chooser's preferences are opened once, by the first chooser made: a throwaway one, so that
// the real chooser still finds the user's home for its favourites.
void KeepChooserPreferencesAway() {
  static bool done = false;
  if (done) return;
  done = true;
  WithoutFltkPreferences([] { Fl_File_Chooser throwaway(".", "*", Fl_File_Chooser::SINGLE, ""); });
}

// The widest line of a message box: with its icon and margins the box stays well inside the
// 800-pixel window.
constexpr int kMaxTextWidth = 560;

}  // namespace

bool FltkMessageBox(const std::string& text, bool question, Fl_Window* over) {
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  // A long path would make the box wider than the window and push its buttons off the screen.
  const std::string label = LiteralLabel(WrapLongLines(text, kMaxTextWidth, [](const std::string& piece) {
    return int(fl_width(piece.c_str(), int(piece.size())));
  }));
  int textW = 0, textH = 0;
  fl_measure(label.c_str(), textW, textH);
  constexpr int kButtonW = 90, kButtonH = 25, kIcon = 50, kMargin = 10;
  const int buttons = question ? 2 : 1;
  const int w = std::max(kMargin + kIcon + 2 * kMargin + textW + kMargin,
                         kMargin + buttons * (kButtonW + kMargin));
  const int textBoxH = std::max(kIcon, textH);
  const int h = kMargin + textBoxH + 2 * kMargin + kButtonH + kMargin;

  bool yes = false;
  Fl_Window box(w, h);
  box.copy_label(AppTitle().c_str());
  Fl_Box icon(kMargin, kMargin, kIcon, kIcon, question ? "?" : "i");
  icon.box(FL_THIN_UP_BOX);
  icon.color(FL_WHITE);
  icon.labelfont(FL_TIMES_BOLD);
  icon.labelsize(34);
  icon.labelcolor(FL_BLUE);
  Fl_Box message(kMargin + kIcon + kMargin, kMargin, w - kIcon - 3 * kMargin, textBoxH);
  message.copy_label(label.c_str());
  message.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  const int buttonY = h - kMargin - kButtonH;
  Fl_Return_Button ok(w - kMargin - kButtonW, buttonY, kButtonW, kButtonH, question ? fl_yes : fl_ok);
  ok.callback([](Fl_Widget* b, void* answer) {
    *static_cast<bool*>(answer) = true;
    b->window()->hide();
  }, &yes);
  std::unique_ptr<Fl_Button> no;
  if (question) {
    no = std::make_unique<Fl_Button>(w - 2 * (kMargin + kButtonW), buttonY, kButtonW, kButtonH, fl_no);
    no->callback([](Fl_Widget* b, void*) { b->window()->hide(); });
  }
  box.end();
  int cx, cy;
  if (over && over->shown()) {
    cx = over->x() + over->w() / 2;
    cy = over->y() + over->h() / 2;
  } else {
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh);
    cx = sx + sw / 2;
    cy = sy + sh / 2;
  }
  box.position(cx - w / 2, cy - h / 2);
  box.set_modal();
  box.show();
  ok.take_focus();
  while (box.shown()) Fl::wait();
  return yes;
}

namespace {

Fl_File_Input* FindNameField(Fl_Group* group) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* w = group->child(i);
    if (auto* field = dynamic_cast<Fl_File_Input*>(w)) return field;
    if (Fl_Group* inner = w->as_group())
      if (Fl_File_Input* field = FindNameField(inner)) return field;
  }
  return nullptr;
}

Fl_Return_Button* FindOkButton(Fl_Group* group) {
  for (int i = 0; i < group->children(); ++i) {
    Fl_Widget* w = group->child(i);
    if (auto* button = dynamic_cast<Fl_Return_Button*>(w)) return button;
    if (Fl_Group* inner = w->as_group())
      if (Fl_Return_Button* button = FindOkButton(inner)) return button;
  }
  return nullptr;
}

// FLTK's chooser with a name field that keeps what the user types. Stock FLTK completes names
// and rewrites the field on every key (a leading "/" vanishes in an empty field, relative text
// turns absolute at once, the cursor jumps); here the field is read only when the user answers
// with Enter or the OK button. Text without a leading "/" names a file in the folder shown.
class PathChooser {
 public:
  PathChooser(const std::string& title, const std::string& pattern, bool save,
              const std::string& folder, const std::string& file)
      : chooser_(folder.empty() ? "." : folder.c_str(), pattern.empty() ? "*" : pattern.c_str(),
                 save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, title.c_str()),
        save_(save) {
    chooser_.preview(0);  // without FLTK's image readers the preview has nothing to show
    chooser_.previewButton->hide();
    if (save) chooser_.ok_label(Fl_File_Chooser::save_label);
    window_ = chooser_.newButton->window();
    name_ = FindNameField(window_);
    ok_ = FindOkButton(window_);
    if (!name_ || !ok_) return;  // not FLTK 1.3's layout: the chooser stays as FLTK made it
    WidenCancelButton();
    name_->when(FL_WHEN_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
    name_->callback(OnName, this);
    ok_->callback(OnOk, this);
    if (!file.empty()) {
      std::string shown = chooser_.directory() ? chooser_.directory() : "";
      if (!shown.empty() && shown.back() != '/') shown += '/';
      name_->value((shown + file).c_str());
      ok_->activate();
    }
  }

  // Shown centred on `over` (FLTK would put it at the pointer, hanging off the window). An answer
  // that needs a word from the user (a missing file, one to overwrite) is asked about once the
  // chooser is closed; a refusal shows the chooser again as it was.
  std::string Run(Fl_Window* over) {
    for (;;) {
      Show(over);
      while (chooser_.shown()) Fl::wait();
      std::string path = answer_;
      if (!answered_) {
        // Closed by a double click on a file (the name field holds it) or cancelled (empty).
        const char* picked = name_ ? name_->value() : chooser_.value();
        if (!picked || !*picked) return "";
        path = Resolve(picked);
      }
      answered_ = false;
      if (Acceptable(path, over)) return path;
    }
  }

 private:
  // "Abbrechen" is wider than FLTK's English label; the button grows to the left, the OK button
  // moves along.
  void WidenCancelButton() {
    Fl_Group* row = ok_->parent();
    for (int i = 0; i < row->children(); ++i) {
      Fl_Widget* b = row->child(i);
      if (b == ok_ || !b->label() || std::strcmp(b->label(), fl_cancel) != 0) continue;
      int lw = 0, lh = 0;
      b->measure_label(lw, lh);
      const int grow = lw + 16 - b->w();
      if (grow <= 0) return;
      b->resize(b->x() - grow, b->y(), b->w() + grow, b->h());
      ok_->resize(ok_->x() - grow, ok_->y(), ok_->w(), ok_->h());
      return;
    }
  }

  static void OnName(Fl_Widget*, void* self) {
    auto* me = static_cast<PathChooser*>(self);
    const int key = Fl::event_key();
    const bool enter = Fl::event() == FL_KEYBOARD && (key == FL_Enter || key == FL_KP_Enter);
    if (enter) {
      me->Answer(me->name_->value());
    } else if (Fl::event() == FL_RELEASE || Fl::event() == FL_PUSH) {
      // A click on a folder of the path bar above the field.
      const std::string path = me->Resolve(me->name_->value());
      if (FileKind(path) == 2) me->chooser_.directory(path.c_str());
    } else {
      const char* v = me->name_->value();
      if (v && *v) me->ok_->activate();
    }
  }
  static void OnOk(Fl_Widget*, void* self) {
    auto* me = static_cast<PathChooser*>(self);
    me->Answer(me->name_->value());
  }

  std::string Resolve(const char* typed) {
    std::string text = typed ? typed : "";
    if (text.empty() || text[0] == '/') return text;
    if (text == "~" || text.rfind("~/", 0) == 0) {
      const char* home = std::getenv("HOME");
      if (home) return home + text.substr(1);
    }
    std::string folder = chooser_.directory() ? chooser_.directory() : "";
    if (folder.empty()) folder = AbsolutePath(".");
    if (folder.back() != '/') folder += '/';
    return folder + text;
  }

  void Show(Fl_Window* over) {
    if (!over || !over->shown() || !name_) {
      chooser_.show();
      return;
    }
    window_->position(over->x() + (over->w() - window_->w()) / 2,
                      over->y() + (over->h() - window_->h()) / 2);
    window_->show();
    chooser_.rescan_keep_filename();
    name_->take_focus();
  }

  // An open answer must be an existing file; a save answer over an existing file is confirmed.
  bool Acceptable(const std::string& path, Fl_Window* over) {
    const int kind = FileKind(path);
    if (!save_ && kind != 1) {
      FltkMessageBox(Fl_File_Chooser::existing_file_label, false, over);
      return false;
    }
    if (save_ && kind == 1) return FltkMessageBox(kOverwriteQuestion, true, over);
    return true;
  }

  void Answer(const char* typed) {
    const std::string path = Resolve(typed);
    if (path.empty()) return;
    if (FileKind(path) == 2) {
      chooser_.directory(path.c_str());
      return;
    }
    answer_ = path;
    answered_ = true;
    chooser_.hide();
  }

  static constexpr const char* kOverwriteQuestion = "Die Datei gibt es schon. Ueberschreiben?";
  Fl_File_Chooser chooser_;
  bool save_;
  Fl_Window* window_ = nullptr;
  Fl_File_Input* name_ = nullptr;
  Fl_Return_Button* ok_ = nullptr;
  std::string answer_;
  bool answered_ = false;
};

}  // namespace

std::string FltkRequestFile(const std::string& title, const std::string& filter, bool save,
                            const std::string& initialPath, Fl_Window* over) {
  KeepChooserPreferencesAway();
  fl_message_title_default(AppTitle().c_str());  // for FLTK's own boxes inside the chooser
  std::string folder, file;
  if (!initialPath.empty()) {
    const size_t slash = initialPath.find_last_of('/');
    if (initialPath.back() == '/' || FileKind(initialPath) == 2) {
      folder = initialPath;
    } else if (slash == std::string::npos) {
      file = initialPath;
    } else {
      folder = initialPath.substr(0, slash + 1);
      file = initialPath.substr(slash + 1);
    }
  }
  return PathChooser(title, FltkFileFilter(filter, save), save, folder, file).Run(over);
}

void PrepareFltkDialogs() {
  // FLTK's own chooser, the same everywhere; FLTK's options are read here, once.
  WithoutFltkPreferences([] { Fl::option(Fl::OPTION_FNFC_USES_GTK, false); });
  UseGermanDialogTexts();
}
