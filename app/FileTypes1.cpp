/*
 * Keeps the program's single file type: Initialize builds it, stores it and registers it, and Text
 * and AllFileTypes hand out pointers to the object pText owns.
 */
#include "app/FileTypes1.h"

namespace FileTypes1 {

namespace {
std::unique_ptr<platform::FileType> pText;
std::vector<const platform::FileType*> pAllFileTypes;
} // namespace

void Initialize()
{
    pText = std::make_unique<platform::FileType>();
    pText->Name = "text/plain";
    pText->Extensions = ".txt;.asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text";
    pText->MacType = "TEXT";
    pText->MacCreator = "????";
    pText->MimeType = "";
    pText->Imported = true;
    pText->ConformsTo = "";
    pText->UTI = "public.text";
    // assign replaces any earlier contents, so after every call the list holds exactly one
    // pointer.
    pAllFileTypes.assign(1, pText.get());
    pText->Register();
}

const platform::FileType* Text() { return pText.get(); }

const std::vector<const platform::FileType*>& AllFileTypes() { return pAllFileTypes; }

} // namespace FileTypes1
