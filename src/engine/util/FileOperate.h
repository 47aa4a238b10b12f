#pragma once
// Writes one enciphered line to a file on a background thread.
#include <future>
#include <string>

class FileOperate {
public:
    // The arguments of the latest request, kept for diagnostics. The worker
    // never reads these: it owns a copy, so overlapping calls cannot mix.
    static std::string path;
    static std::string name;
    static std::string str;

    // Replaces file_path/file_name with one line holding myEncrypt(str_info).
    // The name must be a plain file name inside file_path (no separators,
    // no ".."), and file_path must exist; the cipher runs at once, the disk
    // write on a new thread, through a temporary file renamed over the target
    // so a reader never sees half a line. The temporary is created afresh in
    // file_path under an unguessable name; a link planted there is never
    // followed, so nothing outside the folder is written. The future tells whether it landed;
    // a request refused up front gives a ready future holding false.
    // Call it from the main thread; only the disk write leaves it.
    static std::shared_future<bool> WriteFileByLine(const std::string& file_path, const std::string& file_name,
                                                    const std::string& str_info);

    // Waits for every write in flight; true when all of them landed. Workers
    // never log (the log belongs to the main thread): their failures are
    // logged here, or by the next WriteFileByLine, on the calling thread.
    static bool WaitForWrites();
};
