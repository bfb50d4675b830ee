#pragma once
// Libraries of the program's own that it loads on first use instead of at
// start: each pulls in a stack of system libraries (audio, zip, crypto) that
// would otherwise all load, and relocate, before the launcher could show.
// They are loaded by full path from the program's module folder, never by a
// bare name a library search path could answer.

#include <QString>
#include <QtGlobal>

// The module folder for an executable in the given folder: a build and an
// installed program keep their modules at the same place relative to it.
QString ProgramModulePath(const QString& executableFolder, const QString& fileName);

// The named entry point of a module of the running program; nullptr, with a
// warning, when the module or the entry cannot be found. Modules stay loaded.
// `outOfMemory`, when given, tells whether the module could not be mapped
// for want of address space: a later try may then succeed.
QFunctionPointer ProgramModuleEntry(const QString& fileName, const char* entry, bool* outOfMemory = nullptr);

// What the module's entry point, a function without arguments, gives back;
// nullptr when the module cannot be loaded.
template <typename Interface>
Interface* ProgramModuleInterface(const QString& fileName, const char* entry, bool* outOfMemory = nullptr)
{
    const auto function = reinterpret_cast<Interface* (*)()>(ProgramModuleEntry(fileName, entry, outOfMemory));
    return function ? function() : nullptr;
}
