/* The floor of a whole process that reads a file: opens it, reads it to its end, prints its size. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char buffer[1 << 16];
    long long total = 0;
    ssize_t n;
    int fd;
    if (argc < 2 || (fd = open(argv[1], O_RDONLY)) < 0) return 1;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) total += n;
    close(fd);
    printf("%lld\n", total);
    return n < 0;
}
