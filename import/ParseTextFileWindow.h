#pragma once
// "Parse Text File": the modal import window. File > Import Data Table builds a fresh one, has it
// parse the chosen column file into its grid (ParseTextFile) and shows it. The user sees every line
// as a numbered, checked row, says whether the locations are geographic or UTM, gives the first row
// with data and assigns the coordinate columns (and for UTM the zone column or one typed zone).
// "Okay" builds the main window's parsed-file table from the grid and brings its page to the front;
// "Cancel" and the close box change nothing. How a file splits is ColumnFile's, what the table
// holds ParsedFileTable's; this class only moves texts between them and its controls.

#include "platform/Controls.h"
#include "platform/Files.h"
#include "platform/Listbox.h"
#include "platform/Window.h"
#include "points/ColumnFile.h"

#include <cstdint>
#include <optional>

namespace platform {
class Graphics;
}

class ParseTextFileWindow : public platform::Window {
public:
    // The open import window, or a new one built from its designer values.
    static ParseTextFileWindow& instance();

    // Fields.
    std::optional<platform::FolderItem> ff; // the file being imported; nothing reads it afterwards
    std::int64_t nFields = 0;               // the grid's column count, row-number column included
    // For Okay, what the grid's cut learned of each row: the line of the file it starts on (a row's
    // own number, but where a quoted field holds line breaks its record spans lines), how many
    // fields it shows and whether a quote in it is text.
    ColumnFile::GridRows gridRows;

    // Construction steps.
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    // Controls.
    platform::Label& Label1() const;
    platform::PushButton& PushButton1() const;
    platform::PushButton& PushButton2() const;
    platform::Listbox& Listbox1() const;
    platform::Label& Label3() const;
    platform::TextField& TextField1() const;
    platform::GroupBox& GroupBox1() const;
    platform::PopupMenu& PopupMenu3() const;
    platform::PopupMenu& PopupMenu2() const;
    platform::Label& Label5() const;
    platform::Label& Label4() const;
    platform::PopupMenu& PopupMenu7() const;
    platform::Label& Label9() const;
    platform::TextField& TextField2() const;
    platform::Label& Label11() const;
    platform::PopupMenu& PopupMenu1() const;
    platform::Label& Label10() const;

    // "Okay": builds the parsed-file table and closes the window; choices that cannot be imported
    // bring a message saying what to change, and the window stays as the user left it.
    void PushButton1_Action(platform::PushButton& button);
    // "Cancel": closes the window, nothing else.
    void PushButton2_Action(platform::PushButton& button);
    bool Listbox1_CellBackgroundPaint(platform::Listbox& listbox, platform::Graphics& g, std::int64_t row,
                                      std::int64_t column);
    void Listbox1_Open(platform::Listbox& listbox);
    // The location kind relabels the coordinate captions and shows or hides the zone controls,
    // keeping what they hold.
    void PopupMenu1_Change(platform::PopupMenu& popup);
    void Event_Open();

    // Reads `file` into the grid and fills the column pop-ups; false, after a message naming the
    // file and the reason, when the file cannot be read or looks like UTF-16 without its
    // byte-order mark. Runs once, on a window just built.
    bool ParseTextFile(const platform::FolderItem& file);
};
