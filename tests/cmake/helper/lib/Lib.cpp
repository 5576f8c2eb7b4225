// Returns the constant 1; it takes no input and has no other effect.
int LibValue()
{
    return 1;
}
