int lowerValue();

int upperValue()
{
    return 2;
}

// Uses the lower layer, so a link of this layer resolves the lower layer's
// upward call and does not see it.
int upperSum()
{
    return lowerValue() + upperValue();
}
