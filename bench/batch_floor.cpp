// What a batch of records costs without the conversion: each record is read
// whole, and the given ZRL 1 bytes are written to its result as zrlconv-cli
// saves it (a temporary file beside the result, flushed, renamed over it),
// by as many threads as zrlconv-cli would take. The batch is measured
// against this.
//
//   batch_floor THREADS RESULT-BYTES FOLDER INPUT...
//
// Each INPUT's result is FOLDER/NAME.zrl1, NAME being its file name without
// .zrl2.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void Fail(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

void ReadWhole(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(path);
    static thread_local std::vector<char> buffer(1 << 20);
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
    close(fd);
}

void Save(const std::string& target, const std::string& bytes)
{
    const std::string temporary = target + ".floor";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0 ||
        close(fd) != 0 || rename(temporary.c_str(), target.c_str()) != 0)
        Fail(target);
}

std::string ResultOf(const std::string& input, const std::string& folder)
{
    std::string name = input.substr(input.rfind('/') + 1);
    if (name.ends_with(".zrl2"))
        name.resize(name.size() - 5);
    return folder + "/" + name + ".zrl1";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fputs("usage: batch_floor THREADS RESULT-BYTES FOLDER INPUT...\n", stderr);
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    std::ostringstream bytes;
    bytes << std::ifstream(argv[2], std::ios::binary).rdbuf();
    const std::string result = bytes.str();
    const std::string folder = argv[3];
    const std::vector<std::string> inputs(argv + 4, argv + argc);

    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> workers;
    for (int k = 0; k < threads; ++k)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < inputs.size(); i = next++) {
                ReadWhole(inputs[i]);
                Save(ResultOf(inputs[i], folder), result);
            }
        });
    return 0;
}
