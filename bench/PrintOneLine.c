/* The floor of a whole process that prints one line and ends. */
#include <stdio.h>

int main(void) {
    puts("one line");
    return 0;
}
