<?xml version="1.0" encoding="UTF-8"?>
<!-- A page chosen by the Section element, with captions from an extension object. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:Application="urn:Application" xmlns:clsDefinitions="urn:clsDefinitions"
    exclude-result-prefixes="Application clsDefinitions">
  <xsl:output method="html" encoding="ISO-8859-1"/>
  <xsl:template match="/">
    <html><head><script src="page.js"></script></head>
      <body>
        <h1><xsl:value-of select="Project/Section/@sTitle"/></h1>
        <xsl:apply-templates select="Project/Property"/>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="Property">
    <p><xsl:value-of select="Application:sStringTable(number(iStringID))"/>
      <xsl:text> (</xsl:text><xsl:value-of select="clsDefinitions:sUnitText(iUnit)"/><xsl:text>)</xsl:text>
      <xsl:text> </xsl:text><xsl:value-of select="Application:CountElements(ArrayElement)"/>
    </p>
  </xsl:template>
</xsl:stylesheet>
