<?xml version="1.0" encoding="UTF-8"?>
<!-- The report page of a mix project: the inputs with their captions, values and units, then the
     trial batches and the optimised mixes as tables of one row per mix and one column per value.
     Captions come from the string table ("urn:Application"), unit texts from the definitions
     ("urn:clsDefinitions"); strings 60 to 64 head the proportions' columns in their stored order.
     The project's values are written as text only. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:app="urn:Application" xmlns:defs="urn:clsDefinitions" exclude-result-prefixes="app defs">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:variable name="P" select="/Project/Property"/>

  <xsl:template match="/">
    <html>
      <head>
        <title><xsl:value-of select="app:sStringTable(50)"/></title>
        <link rel="stylesheet" type="text/css" href="styles.css"/>
      </head>
      <body class="normal">
        <h1><xsl:value-of select="app:sStringTable(50)"/></h1>
        <h2><xsl:value-of select="app:sStringTable(51)"/></h2>
        <xsl:call-template name="properties">
          <xsl:with-param name="rows" select="$P[@iID &lt;= 6 or (@iID &gt;= 12 and @iID &lt;= 17)]"/>
        </xsl:call-template>
        <h2><xsl:value-of select="app:sStringTable(52)"/></h2>
        <xsl:call-template name="properties">
          <xsl:with-param name="rows" select="$P[@iID &gt;= 36]"/>
        </xsl:call-template>
        <h3><xsl:value-of select="app:sStringTable(36)"/></h3>
        <xsl:call-template name="columns">
          <xsl:with-param name="cols" select="$P[(@iID &gt;= 9 and @iID &lt;= 11) or (@iID &gt;= 33 and @iID &lt;= 35)]"/>
          <xsl:with-param name="ids" select="18"/>
        </xsl:call-template>
        <xsl:call-template name="rows"><xsl:with-param name="id" select="7"/><xsl:with-param name="ids" select="18"/></xsl:call-template>
        <xsl:call-template name="rows"><xsl:with-param name="id" select="8"/><xsl:with-param name="ids" select="18"/></xsl:call-template>
        <h3><xsl:value-of select="app:sStringTable(38)"/></h3>
        <xsl:call-template name="columns">
          <xsl:with-param name="cols" select="$P[(@iID &gt;= 20 and @iID &lt;= 23) or (@iID &gt;= 26 and @iID &lt;= 32)]"/>
          <xsl:with-param name="ids" select="0"/>
        </xsl:call-template>
        <xsl:call-template name="rows"><xsl:with-param name="id" select="24"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
        <xsl:call-template name="rows"><xsl:with-param name="id" select="25"/><xsl:with-param name="ids" select="0"/></xsl:call-template>
      </body>
    </html>
  </xsl:template>

  <!-- A property's caption with its unit in brackets. -->
  <xsl:template name="caption">
    <xsl:param name="p"/>
    <xsl:value-of select="app:sStringTable(number($p/iStringID))"/>
    <xsl:if test="$p/iUnit and string($p/iUnit) != ''"> (<xsl:value-of select="defs:sUnitText(number($p/iUnit))"/>)</xsl:if>
  </xsl:template>

  <!-- Scalars and short lists: one row per property. -->
  <xsl:template name="properties">
    <xsl:param name="rows"/>
    <table class="report">
      <tr>
        <th><xsl:value-of select="app:sStringTable(53)"/></th>
        <th><xsl:value-of select="app:sStringTable(54)"/></th>
        <th><xsl:value-of select="app:sStringTable(55)"/></th>
      </tr>
      <xsl:for-each select="$rows">
        <tr>
          <td><xsl:value-of select="app:sStringTable(number(iStringID))"/></td>
          <td>
            <xsl:choose>
              <xsl:when test="ArrayElement">
                <xsl:for-each select="ArrayElement">
                  <xsl:value-of select="."/>
                  <xsl:if test="position() != last()"><xsl:text>, </xsl:text></xsl:if>
                </xsl:for-each>
              </xsl:when>
              <xsl:otherwise><xsl:value-of select="vValue"/></xsl:otherwise>
            </xsl:choose>
          </td>
          <td>
            <xsl:if test="iUnit and string(iUnit) != ''"><xsl:value-of select="defs:sUnitText(number(iUnit))"/></xsl:if>
          </td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template name="mix">
    <xsl:param name="ids"/>
    <xsl:param name="k"/>
    <xsl:choose>
      <xsl:when test="$ids &gt; 0"><xsl:value-of select="$P[@iID = $ids]/ArrayElement[$k]"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$k"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One-level properties side by side: a row per batch or mix, a column per property. -->
  <xsl:template name="columns">
    <xsl:param name="cols"/>
    <xsl:param name="ids"/>
    <xsl:if test="$cols[1]/ArrayElement">
      <table class="report">
        <tr><th><xsl:value-of select="app:sStringTable(67)"/></th>
          <xsl:for-each select="$cols"><th><xsl:call-template name="caption"><xsl:with-param name="p" select="."/></xsl:call-template></th></xsl:for-each>
        </tr>
        <xsl:for-each select="$cols[1]/ArrayElement">
          <xsl:variable name="k" select="position()"/>
          <tr>
            <td><xsl:call-template name="mix"><xsl:with-param name="ids" select="$ids"/><xsl:with-param name="k" select="$k"/></xsl:call-template></td>
            <xsl:for-each select="$cols"><td><xsl:value-of select="ArrayElement[$k]"/></td></xsl:for-each>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- A two-level property: its caption, then a row per batch or mix and a column per proportion. -->
  <xsl:template name="rows">
    <xsl:param name="id"/>
    <xsl:param name="ids"/>
    <xsl:variable name="p" select="$P[@iID = $id]"/>
    <xsl:if test="$p/ArrayElement">
      <p><xsl:call-template name="caption"><xsl:with-param name="p" select="$p"/></xsl:call-template></p>
      <table class="report">
        <tr><th><xsl:value-of select="app:sStringTable(67)"/></th>
          <xsl:for-each select="$p/ArrayElement[1]/ArrayElement"><th><xsl:value-of select="app:sStringTable(59 + position())"/></th></xsl:for-each>
        </tr>
        <xsl:for-each select="$p/ArrayElement">
          <xsl:variable name="k" select="position()"/>
          <tr>
            <td><xsl:call-template name="mix"><xsl:with-param name="ids" select="$ids"/><xsl:with-param name="k" select="$k"/></xsl:call-template></td>
            <xsl:for-each select="ArrayElement"><td><xsl:value-of select="."/></td></xsl:for-each>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
