// Returns the constant 2; it takes no input and has no other effect.
int UserValue()
{
    return 2;
}
